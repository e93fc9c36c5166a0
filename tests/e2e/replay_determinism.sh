#!/usr/bin/env bash
# Records a short battle played by a script (steering by touch, keys and pad, HUD buttons by
# touch and key, the Back key, background and foreground), then replays the recording twice on fresh data directories and compares the
# state dumps taken at the last recorded frame: all three must be identical. A third replay shows
# the developer overlay's panel and collision rectangles from the first frame (`key f3`, `key f4`
# take no frame and are never recorded; headless, a shown overlay is drawn every frame): its dump
# may differ from the recorded one only in its `overlay` section.
#
#   replay_determinism.sh ZQV DIR     (DIR holds record_battle.zqs)
set -u
zqv=$1 dir=$2
work=$(mktemp -d /tmp/zqv-replay-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
start=(--headless --mute --level 2 --character 3)

"$zqv" "${start[@]}" --data-dir "$work/rec" --script "$dir/record_battle.zqs" --record session.zqs || {
    echo "FAIL: the recording run failed"
    exit 1
}
cat session.zqs
for line in '^seed -?[0-9]+$' '^touch-move ' '^touch-down 424 64$' '^key back$' '^key-down right$' '^key-up pad-up$' '^key x$' '^background$' '^foreground$'; do
    grep -Eq -- "$line" session.zqs || { echo "FAIL: the recording has no line matching $line"; exit 1; }
done
for n in 1 2; do
    echo "dump replay$n.json" >"end$n.zqs"
    "$zqv" "${start[@]}" --data-dir "$work/replay$n" --replay session.zqs --script "end$n.zqs" || {
        echo "FAIL: replay $n failed"
        exit 1
    }
done
status=0
for n in 1 2; do
    if ! cmp -s recorded.json "replay$n.json"; then
        echo "FAIL: replay $n ended in another state:"
        diff recorded.json "replay$n.json" | head -40
        status=1
    fi
done
[ $status -eq 0 ] && echo "the recording and both replays end in the same state ($(wc -c <recorded.json) bytes of dump)"

{ printf 'key f3\nkey f4\n'; cat session.zqs; } >overlay-session.zqs
printf 'expect overlay.stats == true\nexpect overlay.rects == true\ndump overlay.json\n' >end-overlay.zqs
"$zqv" "${start[@]}" --data-dir "$work/overlay" --replay overlay-session.zqs --script end-overlay.zqs || {
    echo "FAIL: the replay with the developer overlay shown failed"
    exit 1
}
python3 - recorded.json overlay.json <<'PY' || status=1
import json, sys
recorded, shown = (json.load(open(path)) for path in sys.argv[1:])
recorded.pop("overlay")
print("developer overlay:", shown.pop("overlay"))
if shown != recorded:
    print("FAIL: with the developer overlay shown the replay ended in another state, in",
          [key for key in recorded if recorded.get(key) != shown.get(key)])
    sys.exit(1)
print("with the developer overlay shown the replay ends in the same state")
PY
exit $status
