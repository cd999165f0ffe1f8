#!/usr/bin/env bash
# Configures and builds. Usage: scripts/build.sh [--sanitize | --release]
#   (none)      build/: the game, the tests and the benchmarks, with debug information
#   --sanitize  build-sanitize/: the game and the tests under ASan and UBSan
#   --release   build-release/: the game alone, optimised, as players and packages get it
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
flags=(-DLAPLINE_WARNINGS_AS_ERRORS=ON)
case "${1:-}" in
    --sanitize)
        dir=build-sanitize
        flags+=(-DLAPLINE_SANITIZE=ON -DLAPLINE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug) ;;
    --release)
        # The other builds are the warning gate; a player's build does not stop at one.
        dir=build-release
        flags=(-DLAPLINE_WARNINGS_AS_ERRORS=OFF -DLAPLINE_TESTS=OFF -DLAPLINE_BENCH=OFF
               -DCMAKE_BUILD_TYPE=Release) ;;
    "") ;;
    *) echo "usage: scripts/build.sh [--sanitize | --release]" >&2; exit 2 ;;
esac
# ccache is optional; where it is installed, checkouts of the same tree share its cache.
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$PWD"
    flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
