#!/usr/bin/env bash
# Sets up, builds and runs the game's main job headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
exec build/src/app/lapline demo "$@"
