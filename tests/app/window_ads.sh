#!/usr/bin/env bash
# In a window a full-screen ad waits for the player: the pause's interstitial is still up
# 8 s later (headless it closes itself after 5), and the back key (Esc) closes it.
# Usage: window_ads.sh LAPLINE   (skipped, exit 77, without Xvfb and xdotool)
set -uo pipefail
lapline="$1"
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || exit 77
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
log="$dir/data/lapline.log"
"$lapline" --data-dir "$dir/data" prefs set ConsentPopUp int 1 || exit 1

cat >"$dir/session.sh" <<SESSION
"$lapline" --data-dir "$dir/data" play --level 1 --size 640x360 >"$dir/game.out" 2>&1 &
game=\$!
win=\$(timeout 30 xdotool search --sync --name '^Lapline\$' | head -1)
[ -n "\$win" ] || { echo "no window"; kill \$game; exit 1; }
for _ in \$(seq 120); do
    grep -q "HandleInterstitialLoaded event received" "$log" && break
    sleep 0.25
done
xdotool key --window "\$win" p
sleep 8
grep -c "HandleInterstitialOpened event received" "$log" >"$dir/opened"
grep -c "HandleInterstitialClosed event received" "$log" >"$dir/closed-by-itself"
xdotool key --window "\$win" Escape
for _ in \$(seq 40); do
    grep -q "HandleInterstitialClosed event received" "$log" && break
    sleep 0.25
done
kill \$game
wait \$game 2>/dev/null
exit 0
SESSION
timeout 120 "$(dirname "$0")/xvfb.sh" "-screen 0 1280x720x24" bash "$dir/session.sh" || { cat "$dir/game.out"; exit 1; }
fail() {
    echo "window_ads: $*"
    grep -i "interstitial" "$log"
    exit 1
}
[ "$(cat "$dir/opened")" = 1 ] || fail "the pause showed no interstitial"
[ "$(cat "$dir/closed-by-itself")" = 0 ] || fail "the interstitial closed by itself"
grep -q "HandleInterstitialClosed event received" "$log" || fail "Esc did not close the interstitial"
echo "window_ads: the interstitial waited 8 s for the player and Esc closed it"
