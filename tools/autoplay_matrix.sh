#!/usr/bin/env bash
# The win matrix: every level 1-6 with every character 1-4, autoplayed headless at an upgrade
# plan (default: the level map's recommended levels), each cell in a fresh data directory with a
# fixed seed, JOBS cells at a time. Prints one line per cell and the wall time; exits 1 when a
# cell was lost, naming its level, its character and the frame of its last death.
#
#   tools/autoplay_matrix.sh ZQV [--upgrades PLAN] [--jobs N] [--seed S] [--tries T] [--levels "1 2 ..."] [--out FILE]
#
# --tries T plays a lost cell again, up to T plays in all, with seeds S+1, S+2, ... (as a player
# tries a level again): the cell is won when one of them wins, and a cell lost every time names
# the last death of each. Default 1.
# --levels plays only those levels (default all six).
# --out FILE keeps the cells' result lines (the balance report reads them).
set -u
zqv=$1
shift
upgrades=recommended jobs=6 seed=1 tries=1 out="" levels="1 2 3 4 5 6"
while [ $# -gt 0 ]; do
    case $1 in
    --upgrades) upgrades=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --tries) tries=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --levels) levels=$2; shift 2 ;;
    *) echo "autoplay_matrix.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
[ -x "$zqv" ] || { echo "autoplay_matrix.sh: $zqv is not an executable" >&2; exit 2; }

work=$(mktemp -d /tmp/zqv-matrix-XXXXXX)
trap 'rm -rf "$work"' EXIT
export zqv upgrades seed tries work
cell() {
    level=$1 character=$2
    dir="$work/l${level}c${character}"
    deaths=""
    for ((try = 0; try < tries; try++)); do
        played=$((seed + try))
        rm -rf "$dir" && mkdir -p "$dir"
        # A play that does not end within ten minutes (a whole level 6 takes seconds) is lost.
        line=$(timeout 600 "$zqv" --headless --mute --data-dir "$dir/data" --seed "$played" --autoplay --level "$level" \
            --character "$character" --upgrades "$upgrades" 2>"$dir/stderr" | grep '^autoplay: ' | tail -1)
        [ -n "$line" ] || line="autoplay: lost level $level character $character upgrades $upgrades: no result line ($(tail -1 "$dir/stderr"))"
        [ "$tries" -gt 1 ] && line+=" (seed $played)"
        case $line in "autoplay: won "*) break ;; esac
        death=$(echo "$line" | sed -n 's/.*last death at frame \([0-9]*\).*/\1/p')
        deaths+="${deaths:+, }${death:-no death} on seed $played"
    done
    echo "$line" >"$dir/result"
    echo "$deaths" >"$dir/deaths"
}
export -f cell

start=$(date +%s)
for level in $levels; do for character in 1 2 3 4; do echo "$level $character"; done; done |
    xargs -P "$jobs" -n 2 bash -c 'cell "$@"' _
seconds=$(( $(date +%s) - start ))

lost=0 cells=0
results=""
for level in $levels; do
    for character in 1 2 3 4; do
        cells=$((cells + 1))
        line=$(cat "$work/l${level}c${character}/result")
        results+="$line"$'\n'
        echo "$line"
        case $line in
        "autoplay: won "*) ;;
        *)
            lost=$((lost + 1))
            echo "FAIL: level $level, character $character lost (last death at frame $(cat "$work/l${level}c${character}/deaths"))"
            ;;
        esac
    done
done
[ -z "$out" ] || printf '%s' "$results" >"$out"
tried="seed $seed"
[ "$tries" -le 1 ] || tried="seeds $seed to $((seed + tries - 1)), a lost cell played again"
echo "matrix ($upgrades upgrades, $tried): $((cells - lost)) of $cells cells won in ${seconds} s wall time ($jobs at a time)"
[ "$lost" -eq 0 ]
