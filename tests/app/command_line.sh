#!/usr/bin/env bash
# Every bad argument gets one clear line on standard error and exit code 2.
set -uo pipefail
lapline="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export LAPLINE_DATA_DIR="$data"
failures=0

expect() {  # exit-code expected-text args...
    local code="$1" text="$2"
    shift 2
    local err status
    err="$("$lapline" "$@" 2>&1 >/dev/null)"
    status=$?
    local lines
    lines="$(printf '%s' "$err" | grep -c '')"
    if [ "$status" -ne "$code" ] || [ "$lines" -ne 1 ] || [[ "$err" != *"$text"* ]]; then
        echo "FAILED: lapline $* -> exit $status, $lines lines: $err (wanted exit $code: $text)"
        failures=$((failures + 1))
    fi
}

expect 2 "lapline race: --level: must be a whole number; the levels are 1 to 3" race --level 0x1
expect 2 "--level: must be a whole number; the levels are 1 to 3" race --level " 1"
expect 2 "--level: must be a whole number; the levels are 1 to 3" race --level +1
expect 2 "lapline race: --level: there is no level 4; the levels are 1 to 3" race --level 4
expect 2 "lapline shot: --level: there is no level 0; the levels are 1 to 3" shot --level 0 --out x.png
expect 2 "lapline play: --level: there is no level 99; the levels are 1 to 3" play --level 99
expect 2 "lapline: there is no command \"foo\"; lapline --help lists them" foo
expect 2 "lapline race: The following argument was not expected: foo; lapline race --help" \
    race --level 1 foo
expect 2 "lapline play: --fps: must be a whole number from 0 to 1000" play --fps 60.5
expect 2 "lapline race: --car: must be a whole number from 0 to 9" race --level 1 --car 1e1
expect 2 "--laps: must be a whole number from 1 to 99" race --level 1 --laps 99999999999999999999
expect 2 "--seed: must be a whole number from 0 to 18446744073709551615" race --level 1 --seed 0x10
expect 2 "--seed: must be a whole number from 0 to 18446744073709551615" \
    race --level 1 --seed 18446744073709551616
expect 2 "--cars: must be a whole number" race --level 1 --cars abc
expect 2 "--cars 13: level 1 has room for 2 to" race --level 1 --cars 13
expect 2 "--data-dir: must not be empty" --data-dir "" prefs list
expect 2 "--data-dir: /dev/null is not a folder" --data-dir /dev/null prefs list
expect 2 "--data-dir: /proc/self cannot be written and holds no saved settings" \
    --data-dir /proc/self prefs list
expect 2 "KEY: must not be empty" prefs set "" int 1
expect 2 "\" 1\" is not a 32-bit integer" prefs set k int " 1"
expect 2 "type must be int, float or string, not \"long\"" prefs set k long 1
expect 1 "no key \"missing\\x1B\"" prefs get "missing"$'\e'

"$lapline" prefs set k int 18446744073709551615 2>/dev/null && {
    echo "FAILED: an int past 32 bits was stored"
    failures=$((failures + 1))
}
"$lapline" prefs set k int -5 && [ "$("$lapline" prefs get k)" = "-5" ] || {
    echo "FAILED: a good value was not stored"
    failures=$((failures + 1))
}

# Folders the program cannot start from: one line, exit 1, never an abort.
gone="$data/gone"
mkdir "$gone"
err="$(cd "$gone" && rmdir "$gone" &&
    env -u HOME -u XDG_DATA_HOME -u LAPLINE_DATA_DIR "$lapline" prefs list 2>&1)"
status=$?
if [ "$status" -ne 1 ] || [[ "$err" != "lapline: no data folder: HOME and XDG_DATA_HOME are not set and the working folder is gone; give --data-dir" ]]; then
    echo "FAILED: no HOME in a deleted working folder -> exit $status: $err"
    failures=$((failures + 1))
fi
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    # A checkout another user cannot read: its content folder is found, and named.
    tree="$data/tree"
    mkdir -p "$tree/build" "$tree/content/config"
    cp "$lapline" "$tree/build/lapline"
    chmod 711 "$data" "$tree" "$tree/build"
    chmod 700 "$tree/content"
    err="$(cd / && setpriv --reuid=65534 --regid=65534 --clear-groups \
        env -u LAPLINE_CONTENT_DIR "$tree/build/lapline" --data-dir /tmp prefs keys 2>&1)"
    status=$?
    if [ "$status" -ne 1 ] ||
        [[ "$err" != "lapline: the content folder $tree/content cannot be read (Permission denied)" ]]; then
        echo "FAILED: an unreadable content folder -> exit $status: $err"
        failures=$((failures + 1))
    fi
else
    echo "SKIP: unreadable content folder (needs root and setpriv)"
fi

version="$("$lapline" --version)"
[[ "$version" =~ ^lapline\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || {
    echo "FAILED: lapline --version said: $version"
    failures=$((failures + 1))
}
exit "$failures"
