#!/usr/bin/env bash
# Builds every fuzz target (clang, libFuzzer, ASan and UBSan, in build-fuzz/) and runs each for
# a bounded time, several at once, starting from its committed seed corpus.
# Usage: scripts/fuzz.sh [seconds per target, default 30] [target ...]
# New inputs go to build-fuzz/corpus/<target>/, crashes to build-fuzz/crashes/; a crash fails the
# run. To keep a crash as a test, fix it and copy the input into fuzz/corpus/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh game fuzz

seconds="${1:-30}"
shift || true
dir=build-fuzz
flags=(-DLAPLINE_FUZZ=ON -DLAPLINE_TESTS=OFF -DLAPLINE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
       -DCMAKE_CXX_COMPILER=clang++)
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$PWD"
    flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" --target fuzz --parallel "$(nproc)"

if [ $# -gt 0 ]; then
    targets=("$@")
else
    mapfile -t targets < <(grep -v '^$' "$dir/fuzz/targets.txt")
fi
mkdir -p "$dir/crashes" "$dir/logs"

run() {  # target: one bounded run; its log ends with libFuzzer's "Done N runs" line
    local name="$1"
    mkdir -p "$dir/corpus/$name"
    # The first folder receives new inputs; the committed seeds are only read.
    "$dir/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 \
        -print_final_stats=1 -artifact_prefix="$dir/crashes/$name-" \
        "$dir/corpus/$name" "fuzz/corpus/$name" >"$dir/logs/$name.log" 2>&1
}

# Half the cores, at least one: the targets do not share anything.
parallel=$(( $(nproc) / 2 ))
[ "$parallel" -lt 1 ] && parallel=1
declare -A pids=()
status=0
for name in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
        sleep 1
    done
    run "$name" &
    pids[$name]=$!
done

printf '%-20s %12s %8s  %s\n' target executions seconds result
for name in "${targets[@]}"; do
    result=ok
    wait "${pids[$name]}" || { result="FAILED (see $dir/logs/$name.log)"; status=1; }
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/logs/$name.log" | tail -1)
    took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$dir/logs/$name.log" | tail -1)
    printf '%-20s %12s %8s  %s\n' "$name" "${runs:-?}" "${took:-?}" "$result"
done
exit "$status"
