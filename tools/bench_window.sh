#!/bin/sh
# The window benchmark: the game in a real X window under Xvfb (no GPU) beside a bare-SDL floor
# program built in the same run. For each case it prints the share of one core used (utime +
# stime from /proc over the measured seconds), the resident memory at the end, and the time from
# launch to the window being mapped. Run it as `make bench-window` (MEASURE=seconds, RUNS=n).
# BASE=path measures another build of the game beside this one, run for run (before / after).
#   tools/bench_window.sh BUILD_DIR [MEASURE_SECONDS] [RUNS]
set -eu
BUILD=${1:-build}
MEASURE=${2:-20}
RUNS=${3:-3}
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(dirname "$HERE")
GAME=${GAME:-"$BUILD/game/zqv"} # GAME=path measures another build of the game instead of this one
BASE=${BASE:-}
FLOOR="$BUILD/bench/zqv_window_floor"
for tool in Xvfb xdotool; do command -v $tool >/dev/null || { echo "bench-window needs $tool (make test installs it)"; exit 1; }; done
[ -x "$GAME" ] && [ -x "$FLOOR" ] || { echo "build $GAME and $FLOOR first (make bench-window does)"; exit 1; }
[ -z "$BASE" ] || [ -x "$BASE" ] || { echo "BASE=$BASE is not a program"; exit 1; }

# A screen tall enough for --window-scale 2 (960 x 1600).
display=:$((90 + $$ % 100))
Xvfb "$display" -screen 0 1920x1700x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
data=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$data"' EXIT INT TERM
export DISPLAY="$display"
i=0
while ! xdotool getdisplaygeometry >/dev/null 2>&1; do
  i=$((i + 1)); [ $i -gt 100 ] && { echo "Xvfb did not start"; exit 1; }; sleep 0.05
done

ticks=$(getconf CLK_TCK)
now() { date +%s.%N; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# measure NAME WARM_SECONDS COMMAND...: one run; prints "cpu rss_mb launch_s".
measure() {
  warm=$1; shift
  start=$(now)
  "$@" >/dev/null 2>&1 &
  pid=$!
  mapped=""
  give_up=$(awk -v s="$start" 'BEGIN { printf "%.3f", s + 15 }')
  while [ -z "$mapped" ]; do
    if xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then mapped=$(now);
    elif awk -v n="$(now)" -v g="$give_up" 'BEGIN { exit !(n > g) }'; then echo "the window never appeared" >&2; mapped=$start; fi
  done
  [ -d "/proc/$pid" ] || { echo "$* ended early" >&2; exit 1; }
  sleep "$warm"
  c0=$(cpu_ticks $pid); t0=$(now)
  sleep "$MEASURE"
  c1=$(cpu_ticks $pid); t1=$(now)
  rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$ticks" -v rss="$rss" -v s="$start" -v m="${mapped:-$start}" \
    'BEGIN { printf "%.2f %.1f %.3f\n", 100 * (c1 - c0) / hz / (t1 - t0), rss / 1024, m - s }'
}

# summary NAME RESULTS: the runs' mean.
summary() {
  printf '%s' "$2" | awk -v name="$1" '{ c += $1; m += $2; l += $3; n++; runs = runs sprintf(" %.1f", $1) }
    END { printf "%-40s CPU %6.2f %%  RSS %6.1f MB  launch->mapped %.3f s   (CPU per run:%s)\n", name, c / n, m / n, l / n, runs }'
}

# run_case NAME WARM COMMAND...: RUNS runs, printed with their mean.
run_case() {
  name=$1; shift
  all=""
  r=0
  while [ $r -lt "$RUNS" ]; do
    rm -rf "$data"/*
    all="$all$(measure "$@")
"
    r=$((r + 1))
  done
  summary "$name" "$all"
}

# game_case NAME WARM ARGS...: the game with ARGS; with BASE, the base build too, run for run.
game_case() {
  name=$1; warm=$2; shift 2
  if [ -z "$BASE" ]; then
    run_case "$name" "$warm" "$GAME" "$@"
    return
  fi
  base=""; this=""
  r=0
  while [ $r -lt "$RUNS" ]; do
    rm -rf "$data"/*
    base="$base$(measure "$warm" "$BASE" "$@")
"
    rm -rf "$data"/*
    this="$this$(measure "$warm" "$GAME" "$@")
"
    r=$((r + 1))
  done
  summary "$name [base]" "$base"
  summary "$name [this]" "$this"
}

echo "window benchmark: $RUNS runs of $MEASURE s each, Xvfb $display, $(nproc) cores"
run_case "floor: bare SDL, 500 sprites" 2 "$FLOOR" $((MEASURE + 60))
game_case "busy battle 480x800" 10 --window-scale 1 --data-dir "$data" --mute --level 1 --character 1 --script "$HERE/bench_window/busy_battle.zqs"
game_case "busy battle --window-scale 2" 10 --window-scale 2 --data-dir "$data" --mute --level 1 --character 1 --script "$HERE/bench_window/busy_battle.zqs"
# The title as a player starts the game (no script: a script's frame hook counts as a change).
game_case "idle title 480x800" 8 --window-scale 1 --data-dir "$data" --mute
# The same busy battle with 30 enemies and their bullets (about 300 on screen) on level 3.
game_case "battle, 30 enemies 480x800" 10 --window-scale 1 --data-dir "$data" --mute --level 3 --character 1 --script "$HERE/bench_window/enemy_battle.zqs"
