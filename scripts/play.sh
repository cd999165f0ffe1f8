#!/usr/bin/env bash
# Sets up and builds the game alone (build-release/, optimised, no tests or benchmarks) and
# plays: in a window when there is a display, otherwise a whole race of level 1 headless, the
# autopilot driving. Arguments go to the command that runs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh game
scripts/build.sh --release
lapline=build-release/src/app/lapline
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$lapline" play "$@"
fi
echo "play.sh: no display, so level 1 races headless with the autopilot driving" >&2
exec "$lapline" race --level 1 "$@"
