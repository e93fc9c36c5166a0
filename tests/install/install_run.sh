#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR with another PREFIX, checks every installed file,
# then runs the installed binary headless from an unrelated directory: it must find its content
# pack beside itself (not in the source tree) and reach the title scene.
#
#   install_run.sh BUILD_DIR
set -u
build=$1
work=$(mktemp -d /tmp/zqv-install-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix=/opt/zqv-test
DESTDIR="$work/stage" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }
root="$work/stage$prefix"
for f in bin/zqv share/zqv/placeholders.json share/zqv/ZQV_UI/ZQV_UI_pause.ExportJson share/zqv/sound/menu.mp3 \
         share/zqv/zqv-icon.png share/applications/zqv.desktop share/metainfo/zqv.metainfo.xml \
         share/icons/hicolor/64x64/apps/zqv.png share/icons/hicolor/256x256/apps/zqv.png \
         share/icons/hicolor/scalable/apps/zqv.svg share/man/man6/zqv.6 share/doc/zqv/LICENSE; do
    [ -f "$root/$f" ] || fail "not installed: $f"
done
[ -e "$root/share/zqv/.generated" ] && fail "the generator's own list was installed"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$root/share/applications/zqv.desktop" || fail "desktop file"; fi

version=$("$root/bin/zqv" --version) || fail "--version failed"
[[ "$version" =~ ^zqv\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed \"$version\""

# Moved away from the build tree and run from elsewhere: only its own place can lead to the pack.
mv "$work/stage" "$work/moved"
root="$work/moved$prefix"
mkdir -p "$work/elsewhere"
cat >"$work/title.zqs" <<'ZQS'
wait-until scene.class == FirstScene 900
expect scene.class == FirstScene
quit
ZQS
(cd "$work/elsewhere" && "$root/bin/zqv" --headless --mute --data-dir "$work/data" --script "$work/title.zqs") >"$work/run.log" 2>&1 \
    || { cat "$work/run.log"; fail "the installed binary did not reach the title"; }
grep -q "not found in the assets" "$work/run.log" && { cat "$work/run.log"; fail "files were missing from the installed pack"; }

# Without a pack beside it, a clear message and exit code 1 (not a blank window).
mv "$root/share/zqv" "$root/share/zqv.away"
(cd "$work/elsewhere" && "$root/bin/zqv" --headless --frames 1 --data-dir "$work/data") >"$work/nopack.log" 2>&1
code=$?
[ $code -eq 1 ] || fail "without a content pack the exit code was $code"
grep -q "no content pack found" "$work/nopack.log" || { cat "$work/nopack.log"; fail "no message without a content pack"; }
echo "installed into DESTDIR, moved, and the installed binary ran from another directory"
