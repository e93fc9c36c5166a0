#!/usr/bin/env bash
# Damaged content packs through zqv-validate and the game's start: the validator names the file
# (exit 1), the game stops before its first frame with one message naming it (exit 2).
#   damaged_pack.sh ZQV ZQV_VALIDATE ASSETS
set -u
zqv=$1 validate=$2 assets=$3
work=$(mktemp -d /tmp/zqv-pack-XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0

# name | damage (run inside the pack) | message both must print
cases=(
    "no placeholders|rm placeholders.json|placeholders.json: is missing"
    "no sheet|rm allUI.plist|allUI.plist: is missing"
    "no layout|rm ZQV_UI/ZQV_UI_mainScene.ExportJson|ZQV_UI/ZQV_UI_mainScene.ExportJson: is missing"
    "no armature|rm Animation/ZQV_Boos_Armature1.ExportJson|Animation/ZQV_Boos_Armature1.ExportJson: is missing"
    "garbage picture|printf 'garbage' > logo1.png|logo1.png: is not a readable PNG or JPEG picture"
    "empty picture|: > bg1.jpg|bg1.jpg: is empty"
    "huge picture|printf '\211PNG\r\n\032\n\0\0\0\rIHDR\0\0@\0\0\0@\0\010\006\0\0\0' > logo2.png|logo2.png: is too large"
    "text in a table|sed -i '0,/: *[0-9]\+/s//: \"1000\"/' data/ZQV_Growup_Data.json|ZQV_Growup_Data.json.*expected a whole number, not text"
    "number beyond int|sed -i '0,/: *[0-9]\+/s//: 99999999999999999999/' data/ZQV_Growup_Data.json|ZQV_Growup_Data.json.*(beyond int|out of range)"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r name damage message <<<"$entry"
    pack="$work/pack"
    rm -rf "$pack" "$work/data"
    cp -r "$assets" "$pack"
    (cd "$pack" && eval "$damage")
    out=$("$validate" "$pack" 2>&1); got=$?
    if [ "$got" -ne 1 ] || ! grep -Eq -- "$message" <<<"$out"; then
        echo "FAIL ($name): zqv-validate exit $got, wanted 1 with /$message/:"; echo "$out" | tail -5; status=1
    fi
    out=$("$zqv" --headless --mute --frames 5 --assets "$pack" --data-dir "$work/data" 2>&1); got=$?
    if [ "$got" -ne 2 ] || ! grep -Eq -- "cannot be used: .*$message" <<<"$out" || [ "$(grep -c 'zqv:' <<<"$out")" -ne 1 ]; then
        echo "FAIL ($name): zqv exit $got, wanted 2 with one message /$message/:"; echo "$out" | tail -5; status=1
    fi
done

# The assets option itself: missing, a file, an empty directory.
mkdir -p "$work/empty"; : > "$work/file"
for entry in "$work/missing|does not exist" "$work/file|is not a directory" "$work/empty|is empty"; do
    IFS='|' read -r dir message <<<"$entry"
    out=$("$zqv" --headless --mute --frames 5 --assets "$dir" --data-dir "$work/data" 2>&1); got=$?
    if [ "$got" -ne 2 ] || ! grep -q -- "$message" <<<"$out" || [ "$(wc -l <<<"$out")" -ne 1 ]; then
        echo "FAIL (--assets $dir): exit $got, wanted 2 with one line /$message/:"; echo "$out"; status=1
    fi
done
out=$("$validate" "$work/empty" 2>&1); got=$?
if [ "$got" -ne 1 ] || ! grep -q "is empty" <<<"$out"; then
    echo "FAIL (zqv-validate on an empty directory): exit $got:"; echo "$out"; status=1
fi
[ "$status" -eq 0 ] && echo "damaged packs: every case refused"
exit $status
