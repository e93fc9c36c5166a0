#!/usr/bin/env bash
# Options and the saves' exit codes through the real binary:
#   options_and_saves.sh ZQV
# - bad options exit 2 with one message naming the option;
# - --seed 0 is a seed like any other (the recording names it as the battle's seed);
# - a second copy on a data directory in use exits 1 and says so, also with every file but the
#   store removed (the directory itself is what is locked; flock(1) holds it as a running copy would).
set -u
zqv=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d /tmp/zqv-saves-XXXXXX)
trap 'exec 3>&-; wait; rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

for entry in "--data-dir|--data-dir needs a value, not an empty one" \
             "--window-scale nan|is not a factor from 0.1 to 8" \
             "--window-scale 0|is not a factor from 0.1 to 8" \
             "--level 4294967297 --character 1|--level: \"4294967297\" is out of range (1 to 6)" \
             "--headless --screenshot shot.png|--screenshot needs --frames N"; do
    IFS='|' read -r args message <<<"$entry"
    if [ "$args" = "--data-dir" ]; then set -- --data-dir ""; else read -ra parts <<<"$args"; set -- "${parts[@]}"; fi
    out=$("$zqv" --mute "$@" 2>&1 </dev/null); got=$?
    [ "$got" -eq 2 ] && grep -qF -- "$message" <<<"$out" || fail "zqv $args: exit $got, wanted 2 with \"$message\": $(head -1 <<<"$out")"
done

(cd "$work" && "$zqv" --headless --mute --data-dir "$work/seed" --level 1 --character 1 --seed 0 --frames 120 \
    --record "$work/seed.zqs" >/dev/null 2>&1) || fail "the --seed 0 run failed"
grep -qx "seed 0" "$work/seed.zqs" || fail "--seed 0 was not the battle's seed: $(grep seed "$work/seed.zqs")"

mkdir -p "$work/data"
"$zqv" --headless --mute --data-dir "$work/data" --frames 1 >/dev/null 2>&1 || fail "a first run on a fresh directory failed"
# The holder keeps the lock until its fifo reaches end of file, when this script closes fd 3. It
# waits for the lock (no -n): the poll below may hold it for an instant when the holder asks.
mkfifo "$work/hold"
exec 3<>"$work/hold"
flock -o "$work/data" cat "$work/hold" 3>&- &
holder=$!
for _ in $(seq 50); do flock -n "$work/data" true || break; sleep 0.1; done
find "$work/data" -type f ! -name 'settings.sqlite' -delete
out=$("$zqv" --headless --mute --data-dir "$work/data" --frames 1 2>&1); got=$?
[ "$got" -eq 1 ] && grep -q "is in use by another running copy of the game" <<<"$out" ||
    fail "a second copy: exit $got, wanted 1 with the in-use message: $out"
exec 3>&-
wait "$holder"
"$zqv" --headless --mute --data-dir "$work/data" --frames 1 >/dev/null 2>&1 || fail "the directory stayed locked after the copy ended"

[ "$status" -eq 0 ] && echo "options and saves: every case as documented"
exit $status
