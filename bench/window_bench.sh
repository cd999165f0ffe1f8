#!/usr/bin/env bash
# The game in a window as a player runs it: a race of level 3 under Xvfb at 1280x720 (--size), the
# autopilot driving, Mesa's software rasteriser with two threads (LP_NUM_THREADS=2 unless the
# environment sets it). Prints the game's frame rate and frame times (its own counters), the
# CPU time of the game and of the X server, and the game's peak memory.
# Usage: window_bench.sh LAPLINE [SECONDS, default 60] [more arguments for lapline play]
# Other arguments (such as --benchmark_filter=...) are ignored, so bench.sh can pass its own.
set -euo pipefail
lapline="$(realpath "$1")"
shift
seconds=60
if [[ "${1:-}" =~ ^[0-9]+$ ]]; then
    seconds="$1"
    shift
fi
extra=()
size=1280x720
while [ $# -gt 0 ]; do
    case "$1" in
        --benchmark_*) ;;
        --size) size="$2"; shift ;;
        *) extra+=("$1") ;;
    esac
    shift
done
command -v Xvfb >/dev/null || { echo "window_bench: skipped, no Xvfb"; exit 0; }

work="$(mktemp -d)"
xvfb=""
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# CPU seconds (user + system, every thread) a process has used so far.
cpu() {
    local fields
    read -ra fields <"/proc/$1/stat"
    # After the command's name (which has no spaces here): utime is field 14, stime 15.
    echo $(((fields[13] + fields[14])))
}
ticks=$(getconf CLK_TCK)

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
export DISPLAY=":$(head -n 1 "$work/display")"
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
export SDL_AUDIODRIVER=dummy

LAPLINE_DATA_DIR="$work/data" "$lapline" play --level 3 --autopilot --size "$size" \
    ${extra[@]+"${extra[@]}"} >"$work/out.txt" 2>&1 &
game=$!
# Measured from when the window is up and the race drawn: loading is not the steady state.
sleep 3
kill -0 "$game" 2>/dev/null || { cat "$work/out.txt"; exit 1; }
game0=$(cpu "$game")
x0=$(cpu "$xvfb")
start=$(date +%s.%N)
sleep "$seconds"
game1=$(cpu "$game")
x1=$(cpu "$xvfb")
end=$(date +%s.%N)
peak=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$game/status")
kill -TERM "$game"
wait "$game" || true
game=""

frames_line="$(grep -h "lapline play: " "$work/out.txt" "$work/data/lapline.log" 2>/dev/null | tail -n 1 || true)"
awk -v g0="$game0" -v g1="$game1" -v x0="$x0" -v x1="$x1" -v t0="$start" -v t1="$end" \
    -v hz="$ticks" -v peak="$peak" -v size="$size" -v line="$frames_line" 'BEGIN {
    wall = t1 - t0
    printf "window_bench: %.0f s of level 3 at %s, LP_NUM_THREADS=%s\n", wall, size, ENVIRON["LP_NUM_THREADS"]
    printf "  game: %s\n", line
    printf "  game CPU %.0f %% of a core, X server CPU %.0f %% of a core\n",
        100 * (g1 - g0) / hz / wall, 100 * (x1 - x0) / hz / wall
    printf "  game peak memory %.1f MiB\n", peak / 1024
}'
