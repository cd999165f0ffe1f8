#!/usr/bin/env bash
# Sets up, builds and runs the game's main job: a whole race of level 1, headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
exec build/src/app/lapline race --level 1 "$@"
