#!/usr/bin/env bash
# Sets up, builds and runs every benchmark program (bench/*_bench.cpp). Arguments go to each
# program, for example --benchmark_filter=Race.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh game tests bench  # build/ holds the tests too
scripts/build.sh
status=0
for bench in build/bench/*_bench; do
    echo "== $bench"
    "$bench" "$@" || status=1
done
exit $status
