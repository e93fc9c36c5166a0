#!/usr/bin/env bash
# Records a short battle played by a script, then replays the recording twice: once as it is and
# once with the developer overlay's panel and collision rectangles shown from the first frame
# (`key f3`, `key f4` take no frame and are not recorded; headless, the shown overlay is drawn
# every frame). Both replays must end in the recorded state; the dumps may differ only in their
# `overlay` section.
#
#   overlay_replay.sh ZQV DIR     (DIR holds record_battle.zqs)
set -u
zqv=$1 dir=$2
work=$(mktemp -d /tmp/zqv-overlay-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
start=(--headless --mute --level 2 --character 3)

"$zqv" "${start[@]}" --data-dir "$work/rec" --script "$dir/record_battle.zqs" --record session.zqs || {
    echo "FAIL: the recording run failed"
    exit 1
}
{ printf 'key f3\nkey f4\n'; cat session.zqs; } >shown-session.zqs
printf 'dump plain.json\n' >end-plain.zqs
printf 'expect overlay.stats == true\nexpect overlay.rects == true\ndump shown.json\n' >end-shown.zqs
for kind in plain shown; do
    session=session.zqs
    [ "$kind" = shown ] && session=shown-session.zqs
    "$zqv" "${start[@]}" --data-dir "$work/$kind" --replay "$session" --script "end-$kind.zqs" || {
        echo "FAIL: the $kind replay failed"
        exit 1
    }
done
python3 - recorded.json plain.json shown.json <<'PY'
import json, sys
def state(path):
    with open(path) as f:
        dump = json.load(f)
    overlay = dump.pop("overlay")
    return dump, overlay
recorded, _ = state(sys.argv[1])
status = 0
for path in sys.argv[2:]:
    dump, overlay = state(path)
    if dump != recorded:
        differing = [k for k in recorded if recorded.get(k) != dump.get(k)]
        print(f"FAIL: {path} ends in another state (sections {differing})")
        status = 1
    print(f"{path}: overlay {overlay}")
if status == 0:
    print("both replays end in the recorded state, the overlay drawn or not")
sys.exit(status)
PY
