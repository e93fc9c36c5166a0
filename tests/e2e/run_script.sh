#!/usr/bin/env bash
# Runs one automation script through the real zqv binary, headless, in a fresh directory with a
# fresh data directory, and checks its exit code, its messages and the files it left.
#
#   run_script.sh ZQV SCRIPT CODE [--message REGEX] [--present FILE] [--absent FILE] [-- ZQV OPTIONS]
#
# FILE is relative to the run's directory (where the script's dumps and screenshots land).
set -u
zqv=$1 script=$2 want=$3
shift 3
message="" present=() absent=()
while [ $# -gt 0 ]; do
    case $1 in
    --message) message=$2; shift 2 ;;
    --present) present+=("$2"); shift 2 ;;
    --absent) absent+=("$2"); shift 2 ;;
    --) shift; break ;;
    *) echo "run_script.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done

work=$(mktemp -d /tmp/zqv-e2e-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
"$zqv" --headless --mute --data-dir "$work/data" --script "$script" "$@" >stdout.txt 2>stderr.txt
got=$?
cat stdout.txt stderr.txt
status=0
if [ "$got" -ne "$want" ]; then
    echo "FAIL: exit code $got, wanted $want"
    status=1
fi
if [ -n "$message" ] && ! grep -Eq -- "$message" stderr.txt; then
    echo "FAIL: no message matching: $message"
    status=1
fi
for f in "${present[@]+"${present[@]}"}"; do
    [ -s "$f" ] || { echo "FAIL: $f was not written"; status=1; }
done
for f in "${absent[@]+"${absent[@]}"}"; do
    [ ! -e "$f" ] || { echo "FAIL: $f exists"; status=1; }
done
exit $status
