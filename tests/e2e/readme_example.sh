#!/usr/bin/env bash
# Runs the scripting example of the README, as it stands there, on a fresh data directory.
#
#   readme_example.sh ZQV README RUN_SCRIPT
set -u
zqv=$1 readme=$2 runner=$3
work=$(mktemp -d /tmp/zqv-readme-XXXXXX)
trap 'rm -rf "$work"' EXIT
# The first code block after the line that introduces the example.
awk '/Example, from a fresh start/ { found = 1 } found && /^```/ { if (inside) exit; inside = 1; next } inside' "$readme" \
    >"$work/example.zqs"
[ -s "$work/example.zqs" ] || { echo "FAIL: no example found in $readme"; exit 1; }
cat "$work/example.zqs"
"$runner" "$zqv" "$work/example.zqs" 0
