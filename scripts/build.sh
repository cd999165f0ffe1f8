#!/usr/bin/env bash
# Configures and builds. Usage: scripts/build.sh [--sanitize]  (build/ or build-sanitize/)
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build
flags=()
if [ "${1:-}" = "--sanitize" ]; then
    dir=build-sanitize
    flags+=(-DLAPLINE_SANITIZE=ON -DLAPLINE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
fi
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
