#!/usr/bin/env bash
# Configures and builds. Usage: scripts/build.sh [--sanitize]  (build/ or build-sanitize/)
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
flags=(-DLAPLINE_WARNINGS_AS_ERRORS=ON)
if [ "${1:-}" = "--sanitize" ]; then
    dir=build-sanitize
    flags+=(-DLAPLINE_SANITIZE=ON -DLAPLINE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
fi
# ccache is optional; where it is installed, checkouts of the same tree share its cache.
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$PWD"
    flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
