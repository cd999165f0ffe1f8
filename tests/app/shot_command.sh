#!/usr/bin/env bash
# lapline shot: a picture of the size asked for, written off-screen; bad arguments and files
# that cannot be written get one line and leave nothing behind; play says where to go
# without a display.
set -uo pipefail
lapline="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export LAPLINE_DATA_DIR="$dir/data"
# Under the sanitizers the leak checker's scan at exit can crash on the thread-local storage of
# the GL driver that Mesa loads (glibc 2.36); the game's own leaks are the other tests' to find.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# Width and height from the PNG's header.
size_of() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

out="$("$lapline" shot --level 1 --at 4 --size 320x180 --out "$dir/race.png" 2>/dev/null)"
[ $? -eq 0 ] || fail "shot did not succeed: $out"
[ "$(size_of "$dir/race.png")" = "320x180" ] || fail "shot wrote $(size_of "$dir/race.png")"
[[ "$out" == "Wrote $dir/race.png: level 1 at 4.0 s, 320x180" ]] || fail "shot said: $out"

err="$("$lapline" shot --level 1 --at 0 --out "$dir/missing/race.png" 2>&1 >/dev/null | grep -v '^\[')"
[ "$err" = "lapline shot: cannot write $dir/missing/race.png: No such file or directory" ] ||
    fail "unwritable: $err"
[ -z "$(ls "$dir" | grep -v -e '^race.png$' -e '^data$')" ] || fail "left behind: $(ls "$dir")"

# --click presses menu buttons before the picture; one that is not there is named.
"$lapline" shot --scene 1 --at 0.5 --size 320x180 --click playButton0 --click SetSelectedLevel \
    --out "$dir/menu.png" >/dev/null 2>&1 || fail "shot --click did not succeed"
err="$("$lapline" shot --scene 1 --at 0.5 --click Nowhere --out "$dir/x.png" 2>&1 >/dev/null | grep -v '^\[')"
code=$?
[ $code -eq 2 ] && [ "$err" = "lapline shot: --click Nowhere: no button of that name to press" ] ||
    fail "--click Nowhere: $code $err"
[ ! -e "$dir/x.png" ] || fail "--click Nowhere wrote a picture"

for args in "--level 0 --out x.png" "--level 1 --size 8x8 --out x.png" "--level 1 --at -1 --out x.png"; do
    # shellcheck disable=SC2086
    err="$("$lapline" shot $args 2>&1 >/dev/null)"
    code=$?
    [ $code -eq 2 ] && [ "$(printf '%s\n' "$err" | grep -c '')" -eq 1 ] || fail "shot $args: $code $err"
done

err="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$lapline" play 2>&1 >/dev/null)"
code=$?
[ $code -eq 1 ] && [ "$(printf '%s\n' "$err" | grep -c '')" -eq 1 ] &&
    [[ "$err" == *"lapline race --level N"*"lapline shot --level N"* ]] ||
    fail "play without a display: $code $err"
exit "$failures"
