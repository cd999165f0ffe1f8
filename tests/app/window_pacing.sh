#!/usr/bin/env bash
# Under Xvfb the present does not wait for a display, so the window paces itself: at most
# --fps frames a second (60 unless told). It draws through GLX on X11, and through EGL when
# the X server has no GLX.
# Usage: window_pacing.sh LAPLINE   (skipped, exit 77, without Xvfb)
set -uo pipefail
lapline="$1"
xvfb="$(dirname "$0")/xvfb.sh"
command -v Xvfb >/dev/null || exit 77
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
status=0

run() {  # name fps xvfb-options: three seconds of level 1 in a small window, once it draws
    local name="$1" fps="$2" server="$3"
    timeout 120 "$xvfb" "-screen 0 640x360x24 $server" bash -c '
        "$0" --data-dir "$1" play --level 1 --size 320x180 --fps "$2" &
        game=$!
        for _ in $(seq 600); do
            grep -q "Drawing in a window" "$1/lapline.log" 2>/dev/null && break
            sleep 0.1
        done
        sleep 3
        kill -TERM $game
        wait $game' "$lapline" "$dir/$name" "$fps" >"$dir/$name.out" 2>&1
    cat "$dir/$name/lapline.log" 2>/dev/null
}
check() {  # name fps path
    local name="$1" fps="$2" path="$3" log rate
    log="$(run "$name" "$fps" "$4")"
    grep -q "Drawing in a window (x11, $path)" <<<"$log" ||
        { echo "FAIL $name: not drawn through $path: $(grep Drawing <<<"$log")"; cat "$dir/$name.out"; status=1; return; }
    # The median frame: the first frames may come faster, until the game sees that the
    # present does not wait.
    median="$(sed -nE 's/.*lapline play: [0-9]+ frames in [0-9.]+ s \(median ([0-9.]+) ms.*/\1/p' <<<"$log")"
    awk -v m="${median:-0}" -v f="$fps" 'BEGIN { exit !(m >= 900 / f && m < 500) }' ||
        { echo "FAIL $name: frames of ${median:-no} ms, asked for at most $fps a second"; status=1; return; }
    echo "$name: frames of $median ms (the median) through $path, at most $fps a second asked for"
}

check glx 30 GLX ""
check egl 60 EGL "-extension GLX"
exit $status
