#!/usr/bin/env bash
# The autoplayer from the command line: a battle it wins prints the result line and exits 0; a run
# stopped before the battle ends exits 1 naming it lost; a bad plan is refused with 2. Then a
# recorded autoplayed battle is replayed without the autoplayer: its touches alone lead to the
# same state (it moves the character by nothing else).
#
#   autoplay.sh ZQV
set -u
zqv=$1
work=$(mktemp -d /tmp/zqv-autoplay-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
status=0
fail() {
    echo "FAIL: $*"
    status=1
}

out=$("$zqv" --headless --mute --data-dir "$work/won" --seed 1 --autoplay --level 1 --character 1 --upgrades recommended)
code=$?
echo "$out"
[ $code -eq 0 ] || fail "a won battle exits $code, not 0"
echo "$out" | grep -Eq '^autoplay: won level 1 character 1 upgrades recommended: frames [0-9]+, lives lost [0-9]+, coins [1-9][0-9]*' ||
    fail "no result line of a win"
# The plan is for that battle only: the data directory keeps a first start's levels.
echo 'expect settings.weiliLevel == 0' >check.zqs
"$zqv" --headless --mute --data-dir "$work/won" --script check.zqs --frames 2 >/dev/null 2>&1 || fail "the upgrades stayed in the settings"

out=$("$zqv" --headless --mute --data-dir "$work/short" --seed 1 --autoplay --level 2 --character 2 --frames 900)
code=$?
echo "$out"
[ $code -eq 1 ] || fail "a battle stopped early exits $code, not 1"
echo "$out" | grep -Eq '^autoplay: lost level 2 character 2 upgrades saved: frames [0-9]+, lives lost 0, coins [0-9]+, stopped before the battle ended$' ||
    fail "no result line of a battle stopped early"

"$zqv" --headless --autoplay --upgrades most >/dev/null 2>err.txt
code=$?
[ $code -eq 2 ] || fail "a bad plan exits $code, not 2"
grep -q 'upgrades: "most" is not none, recommended, max or saved' err.txt || fail "no message for a bad plan"

# 2400 frames of an autoplayed battle, recorded, then replayed on fresh data.
start=(--headless --mute --level 3 --character 2)
printf 'wait 2400\ndump autoplayed.json\n' >end.zqs
"$zqv" "${start[@]}" --data-dir "$work/rec" --seed 4 --autoplay --upgrades max --record session.zqs --script end.zqs >/dev/null ||
    true
[ -s autoplayed.json ] || fail "the autoplayed run left no dump"
grep -q '"autoplay"' autoplayed.json || fail "the dump has no autoplay section"
grep -c '^touch-move ' session.zqs | grep -qv '^0$' || fail "the recording holds no touches"
echo 'dump replayed.json' >replay_end.zqs
"$zqv" "${start[@]}" --data-dir "$work/replay" --replay session.zqs --script replay_end.zqs >/dev/null || fail "the replay failed"
/usr/bin/env python3 - autoplayed.json replayed.json <<'PY' || status=1
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
a.get("battle", {}).pop("autoplay", None)
if a != b:
    print("FAIL: the replay of the autoplayer's touches ends in another state")
    sys.exit(1)
print("the replay of the autoplayer's touches ends in the same state")
PY
exit $status
