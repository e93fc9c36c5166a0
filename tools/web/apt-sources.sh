#!/usr/bin/env bash
# `make web` builds its libraries from Debian's source packages: when apt knows no source package
# yet, this adds a deb-src entry beside every deb entry the machine already uses (the same
# mirrors and suites) and updates apt's lists. Needs root (or sudo without a password).
set -euo pipefail
apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:' && exit 0
if [ "$(id -u)" = 0 ]; then SUDO=""; else SUDO="sudo -n"; fi
dir=/etc/apt/sources.list.d
added=0
for file in "$dir"/*.sources; do
    [ -f "$file" ] || continue
    case "$file" in *zqv-src-*) continue ;; esac
    grep -q '^Types:.*\bdeb\b' "$file" || continue
    grep -q '^Types:.*deb-src' "$file" && continue
    sed 's/^Types:.*$/Types: deb-src/' "$file" | $SUDO tee "$dir/zqv-src-$(basename "$file")" >/dev/null
    added=1
done
for file in /etc/apt/sources.list "$dir"/*.list; do
    [ -f "$file" ] || continue
    case "$file" in *zqv-src*) continue ;; esac
    lines=$(sed -n 's/^deb \(.*\)$/deb-src \1/p' "$file")
    [ -n "$lines" ] || continue
    echo "$lines" | $SUDO tee "$dir/zqv-src-$(basename "$file" .list).list" >/dev/null
    added=1
done
[ "$added" = 1 ] || { echo "no apt source entries to add deb-src ones beside" >&2; exit 1; }
$SUDO apt-get update -qq
