#!/usr/bin/env bash
# Fuzzes every loader for a while. Usage: fuzz/run.sh BUILD_DIR [SECONDS]
# Each target starts from the shipped files of its kind plus the known-bad inputs in fuzz/seeds.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-60}
root=$(cd "$(dirname "$0")/.." && pwd)

seed() { # seed TARGET FILES...
    local dir=$build/corpus/$1
    mkdir -p "$dir"
    shift
    cp "$root"/fuzz/seeds/* "$dir"/
    for f in "$@"; do cp "$f" "$dir/$(basename "$f" | tr '/' '_')-$(md5sum < "$f" | cut -c1-8)"; done
}

seed TableFuzz "$root"/assets/data/*.json
seed SheetFuzz "$root"/assets/placeholders.json "$root"/assets/*.plist
seed LayoutFuzz "$root"/assets/ZQV_UI/*.ExportJson "$root"/tests/data/ui/ZQV_UI/*.ExportJson
seed ArmatureFuzz "$root"/assets/Animation/*.ExportJson "$root"/tests/data/armature/*.ExportJson
if [ -x "$build/fuzz/ParticleFuzz" ]; then seed ParticleFuzz "$root"/assets/particle/*.plist; fi
seed PictureFuzz

status=0
for target in TableFuzz SheetFuzz LayoutFuzz ArmatureFuzz ParticleFuzz PictureFuzz; do
    bin=$build/fuzz/$target
    [ -x "$bin" ] || continue
    echo "== $target for ${seconds}s"
    # The engine logs every rejected input; keep the fuzzer's own report only.
    if ! (cd "$build" && "$bin" "$build/corpus/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=1 \
            -print_final_stats=1 2>"$build/$target.log"); then
        echo "$target failed:"; grep -vE '^\[zqv\]' "$build/$target.log" | tail -40
        status=1
    else
        grep -E 'stat::number_of_executed_units|Done [0-9]+ runs' "$build/$target.log" | tail -2
    fi
done
exit $status
