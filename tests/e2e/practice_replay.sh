#!/usr/bin/env bash
# Practice and kept replays end to end:
# Every run is on the day whose reward the setup marks as taken, so no daily panel covers the map
# (the runs that open on the map come to it from the title, once the script has set that day).
# 0. the map's practice chooser starts level 1 at its boss; given up, it keeps the record only;
# 1. a practice of level 1 from its last step (the closing coin stage), steered by touch and
#    keys, won; its replay kept from the win overlay; back on the map the save has the same coins
#    and unlocks as before and the practice record for level 1 from step 15 says "won";
# 2. on the level map the kept replay is listed and played back, paused (the battle holds still),
#    then at 2x to its end, which must be the state the battle was in when it was kept;
# 3. a copy of it marked with another build and a damaged file are listed, and choosing either
#    shows its message naming the file and the reason instead of playing.
#
#   practice_replay.sh ZQV      (ZQV_KEEP_WORK=1 keeps the work directory for a look)
set -u
zqv=$1
work=$(mktemp -d /tmp/zqv-practice-XXXXXX)
[ -n "${ZQV_KEEP_WORK:-}" ] || trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
data=$work/data
fail() {
    echo "FAIL: $*"
    exit 1
}

message=$("$zqv" --headless --mute --level 1 --character 1 --step 16 2>&1)
[ $? -eq 2 ] && [[ $message == *"--step 16: level 1 has steps 1 to 15"* ]] || fail "a step beyond the script was not refused: $message"

cat >setup.zqs <<'EOF'
set isInit bool true
set isGuide bool true
set money int 500
set nextPassIndex int 1
set year int 2026
set month int 3
set day int 10
set continue int 1
set isInset bool true
EOF
"$zqv" --headless --mute --scene SeclectPassScene --data-dir "$data" --script setup.zqs || fail "the setup run failed"

# The chooser on the map: level 1's boss, through character selection, given up at once.
cat >chooser.zqs <<'EOF'
date 2026 3 10
wait-until scene.class == FirstScene 600
wait-until scene.inTransition == false 600
tap-widget Button_start
wait-until scene.class == SeclectPassScene 600
wait-until scene.inTransition == false 600
tap-widget Button_practice
wait 2
expect menu.practiceChooser.level == 1
tap-widget Button_practiceBoss
wait-until scene.class == SeclectBearScene 600
wait-until scene.inTransition == false 600
tap-widget Button_play
wait-until scene.class == MainScene 900
expect battle.practice.step == 14
expect battle.script.step == 15
expect battle.finalBossFlag == true
expect battle.practice.sandboxed == true
wait 30
key back
tap-widget Button_giveup
wait-until scene.class == SeclectPassScene 600
expect settings.practiceBest1_14 == 15
expect settings.money == 500
EOF
"$zqv" --headless --mute --scene FirstScene --data-dir "$data" --script chooser.zqs || fail "the chooser run failed"

cat >practice.zqs <<'EOF'
date 2026 3 10
seed 7
wait-until scene.class == MainScene 600
expect battle.practice.step == 15
expect battle.script.step == 16
expect battle.replay.recording == true
wait 30
drag 240 200 120 260 40
key-down right
wait 40
key-up right
drag 300 240 200 320 60
wait-until battle.end.overlay == win 3000
tap-widget Button_keepReplay
dump kept.json
expect battle.replay.recording == false
tap-widget Button_again
wait-until scene.class == SeclectPassScene 300
expect settings.money == 500
expect settings.nextPassIndex == 1
expect settings.selectPassIndex == 1
expect settings.practiceBest1_15 == 17
EOF
"$zqv" --headless --mute --level 1 --character 2 --step 15 --data-dir "$data" --script practice.zqs ||
    fail "the practice run failed"
kept=$(ls "$data"/replays/*.zqr 2>/dev/null | head -1)
[ -n "$kept" ] || fail "no replay was kept in $data/replays"
grep -q '^# result win$' "$kept" || fail "the kept replay does not say it was won"

# Another build's copy and a damaged file, both older than the kept one.
sed 's/^# build .*/# build 0000000000000000/' "$kept" >"$data/replays/replay-20000101-1.zqr"
printf 'not a replay\n' >"$data/replays/replay-20000101-2.zqr"
touch -d '2000-01-01 00:00:02' "$data/replays/replay-20000101-1.zqr"
touch -d '2000-01-01 00:00:01' "$data/replays/replay-20000101-2.zqr"

cat >watch.zqs <<'EOF'
date 2026 3 10
wait-until scene.class == FirstScene 600
wait-until scene.inTransition == false 600
tap-widget Button_start
wait-until scene.class == SeclectPassScene 600
tap-widget Button_replays
wait 2
dump list.json
tap-widget Button_replay2
wait 2
dump foreign.json
tap-widget Button_replay3
wait 2
dump damaged.json
tap-widget Button_replay1
wait-until scene.class == MainScene 600
expect battle.replay.playing == true
expect battle.practice.step == 15
wait-until battle.replay.played >= 100 600
tap-widget Button_replayPause
wait 2
expect battle.replay.paused == true
dump paused1.json
wait 30
dump paused2.json
tap-widget Button_replayPause
tap-widget Button_replay2x
expect battle.replay.speed == 2
wait-until battle.replay.ended == true 3000
dump played.json
tap-widget Button_replayLeave
wait-until scene.class == SeclectPassScene 300
expect settings.money == 500
expect settings.nextPassIndex == 1
EOF
"$zqv" --headless --mute --scene FirstScene --data-dir "$data" --script watch.zqs || fail "the playback run failed"

python3 - "$kept" <<'EOF' || exit 1
import json, sys
kept_path = sys.argv[1]
load = lambda name: json.load(open(name))
def battle(name):
    b = load(name)["battle"]
    for own in ("practice", "replay"):  # how the battle runs, not what happens in it
        b.pop(own, None)
    return b
def differences(a, b, path=""):
    if isinstance(a, dict) and isinstance(b, dict):
        for k in sorted(set(a) | set(b)):
            yield from differences(a.get(k), b.get(k), path + "." + k)
    elif isinstance(a, list) and isinstance(b, list) and len(a) == len(b):
        for n, (x, y) in enumerate(zip(a, b)):
            yield from differences(x, y, path + "." + str(n))
    elif a != b:
        yield f"{path}: {a!r} != {b!r}"
status = 0
rows = load("list.json")["menu"]["replays"]["rows"]
if len(rows) != 3 or rows[0]["error"] or "win" not in rows[0]["text"] or "from step 15" not in rows[0]["text"]:
    print("FAIL: the list is not the kept replay first, then the two others:", rows); status = 1
foreign = load("foreign.json")["menu"]["replays"]["message"].replace("\n", " ")
if "replay-20000101-1.zqr" not in foreign or "another build" not in foreign:
    print("FAIL: the other build's replay was not refused with its message:", foreign); status = 1
damaged = load("damaged.json")["menu"]["replays"]["message"].replace("\n", " ")
if "replay-20000101-2.zqr" not in damaged or "not a replay" not in damaged:
    print("FAIL: the damaged file was not refused with its message:", damaged); status = 1
if battle("paused1.json") != battle("paused2.json"):
    print("FAIL: the battle went on while the replay was paused:"); print("\n".join(list(differences(battle("paused1.json"), battle("paused2.json")))[:20])); status = 1
diff = list(differences(battle("kept.json"), battle("played.json")))
if diff:
    print("FAIL: the replay ended in another state than the battle it was kept from:"); print("\n".join(diff[:30])); status = 1
elif load("played.json")["battle"]["end"].get("overlay") != "win":
    print("FAIL: the replay did not end on the win overlay"); status = 1
if status == 0:
    print("practice saved nothing but its record; the replay played back to the state it was kept in (%d frames)" % load("played.json")["battle"]["replay"]["length"])
sys.exit(status)
EOF
