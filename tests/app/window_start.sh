#!/usr/bin/env bash
# `lapline` with no command opens the window at the start scene. The consent popup's PRIVACY
# POLICY, clicked with the mouse, hands the policy's address to the desktop's opener (a
# stand-in xdg-open first on the PATH writes it down); its accept button puts consent on
# record and the main menu follows.
# Usage: window_start.sh LAPLINE   (skipped, exit 77, without Xvfb and xdotool)
set -uo pipefail
lapline="$1"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export SDL_AUDIODRIVER=dummy
# Mesa and D-Bus keep allocations until the process ends; the leak checker is other tests'.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir "$dir/bin"
cat >"$dir/bin/xdg-open" <<OPENER
#!/bin/sh
printf '%s\n' "\$*" >>"$dir/opened.txt"
OPENER
chmod +x "$dir/bin/xdg-open"

cat >"$dir/session.sh" <<SESSION
export PATH="$dir/bin:\$PATH"
"$lapline" --data-dir "$dir/data" >"$dir/game.log" 2>&1 &   # a 1280x720 window
game=\$!
win=\$(timeout 30 xdotool search --sync --name '^Lapline\$' | head -1)
[ -n "\$win" ] || { echo "no window"; kill \$game; exit 1; }
sleep 3  # the accept button shows 1 s into the start scene
# The buttons' centres on a 1280x720 window (660, 285 and 1260, 285 of the 1920x1080 layout).
xdotool mousemove --window "\$win" 440 530 click 1
for _ in \$(seq 40); do
    [ -s "$dir/opened.txt" ] && break
    sleep 0.25
done
xdotool mousemove --window "\$win" 840 530 click 1
# The menu marks its entry in the store 2 s after the accept.
for _ in \$(seq 60); do
    "$lapline" --data-dir "$dir/data" prefs get lastloadedLevel 2>/dev/null | grep -qx 1 && break
    sleep 0.5
done
kill \$game
wait \$game 2>/dev/null
exit 0
SESSION
timeout 90 "$(dirname "$0")/xvfb.sh" "-screen 0 1280x720x24" bash "$dir/session.sh" || { cat "$dir/game.log"; exit 1; }
opened="$(cat "$dir/opened.txt" 2>/dev/null)"
[ "$opened" = "https://example.com/publisher/privacy-policy" ] ||
    { echo "the opener was given: ${opened:-nothing}"; cat "$dir/data/lapline.log"; exit 1; }
prefs="$("$lapline" --data-dir "$dir/data" prefs list)"
# 1, or 2 once the ads have started and passed consent on to the ad networks.
grep -q '^ConsentPopUp	int	[12]$' <<<"$prefs" || { echo "no consent: $prefs"; cat "$dir/game.log"; exit 1; }
grep -q '^lastloadedLevel	int	1' <<<"$prefs" || { echo "no main menu: $prefs"; exit 1; }
echo "the privacy policy went to the browser; accepted in the window; the main menu followed"
