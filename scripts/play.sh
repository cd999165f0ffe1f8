#!/usr/bin/env bash
# Sets up, builds and plays: the game in a window when there is a display, otherwise a whole
# race of level 1 headless, the autopilot driving. Arguments go to the command that runs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
lapline=build/src/app/lapline
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec "$lapline" play "$@"
fi
echo "play.sh: no display, so level 1 races headless with the autopilot driving" >&2
exec "$lapline" race --level 1 "$@"
