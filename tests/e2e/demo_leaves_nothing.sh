#!/usr/bin/env bash
# The demo keeps its settings in a temporary directory of its own and removes it when it ends.
#
#   demo_leaves_nothing.sh ZQV
set -u
zqv=$1
work=$(mktemp -d /tmp/zqv-demo-test-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tmp" "$work/run"
cd "$work/run" || exit 2
TMPDIR="$work/tmp" "$zqv" --demo --mute --frames 120 --screenshot-dir "$work/run/shots" >stdout.txt 2>stderr.txt
got=$?
cat stdout.txt stderr.txt
[ "$got" -eq 0 ] || { echo "FAIL: the demo exited with $got"; exit 1; }
grep -q 'demo: second   1' stdout.txt || { echo "FAIL: the demo did not run"; exit 1; }
left=$(ls -A "$work/tmp")
[ -z "$left" ] || { echo "FAIL: the demo left $left in its temporary directory"; exit 1; }
echo "the demo left nothing behind"
