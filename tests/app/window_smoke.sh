#!/usr/bin/env bash
# The game in a real window: under Xvfb, keys sent to the window hold the throttle and steer
# for a few seconds, P pauses and resumes, a tap of K takes one screenshot, and a close request
# ends the game cleanly. Taps (xdotool key) go down and up within one frame.
# Usage: window_smoke.sh path/to/lapline
set -euo pipefail
lapline="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LAPLINE_DATA_DIR="$work/data"
# Screenshots go beside the content: a copy of it, so the source tree gets none.
if [ -n "${LAPLINE_CONTENT_DIR:-}" ]; then
    cp -r "$LAPLINE_CONTENT_DIR" "$work/content"
    export LAPLINE_CONTENT_DIR="$work/content"
fi
# SDL's dummy sound device: the mixer runs on a real audio thread without speakers.
export SDL_AUDIODRIVER=dummy
# Under the sanitizers, Mesa and D-Bus keep allocations until the process ends, which the leak
# checker reports; the game's own leaks are the other tests' to find.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

cat > "$work/drive.sh" <<'DRIVE'
#!/usr/bin/env bash
set -euo pipefail
"$LAPLINE" play --level 1 --size 640x360 >"$WORK/out.txt" 2>&1 &
game=$!
window="$(timeout 60 xdotool search --sync --name '^Lapline$' | head -n 1)"
xdotool windowfocus --sync "$window"
xdotool keydown Up
sleep 4
xdotool keydown Right
sleep 0.5
xdotool keyup Right
sleep 1
xdotool keyup Up
xdotool key p
sleep 0.5
xdotool key p
sleep 0.5
xdotool key k
sleep 2
kill -TERM "$game"  # SDL turns it into the window's quit request
status=0
timeout 30 tail --pid="$game" -f /dev/null || status=124
wait "$game" || status=$?
exit "$status"
DRIVE
chmod +x "$work/drive.sh"

status=0
LAPLINE="$lapline" WORK="$work" timeout 180 \
    "$(dirname "$0")/xvfb.sh" "-screen 0 1280x720x24" "$work/drive.sh" || status=$?
cat "$work/out.txt"
# The game's own lines are in its log; the terminal keeps to warnings and errors.
log="$LAPLINE_DATA_DIR/lapline.log"
if [ "$status" -ne 0 ]; then
    echo "window_smoke: the game exited with status $status" >&2
    exit 1
fi
line="$(grep -E "drove [0-9.]+ m" "$log" | tail -n 1 || true)"
metres="$(echo "$line" | sed -E 's/.*drove ([0-9.]+) m.*/\1/')"
if [ -z "$metres" ] || ! awk -v m="$metres" 'BEGIN { exit !(m > 5) }'; then
    echo "window_smoke: the keys did not drive the car (${line:-no report})" >&2
    exit 1
fi
shots="$(grep -c "Took screenshot to: " "$log" || true)"
if [ "$shots" -ne 1 ]; then
    echo "window_smoke: a tap of K took $shots screenshots, not one" >&2
    exit 1
fi
# A level entered directly on a store without consent starts no service.
if [ -e "$LAPLINE_DATA_DIR/analytics.jsonl" ] || grep -q "Open URL\|Analytics.LogEvent" "$work/out.txt"; then
    echo "window_smoke: a service started without consent" >&2
    exit 1
fi
echo "window_smoke: drove $metres m, took a screenshot and quit cleanly"
