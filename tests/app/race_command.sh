#!/usr/bin/env bash
# lapline race from outside: the chosen car never stays in the store, even when the race is
# stopped by a signal; --data-dir before or after the command; long races finish.
set -uo pipefail
lapline="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
status=0
fail() {
    echo "FAIL: $*"
    status=1
}

# --data-dir after the command means the same as before it.
"$lapline" prefs set SelectedCar int 2 --data-dir "$dir/a" || fail "prefs set with --data-dir after"
[ "$("$lapline" --data-dir "$dir/a" prefs get SelectedCar)" = "2" ] ||
    fail "--data-dir after the command went elsewhere"

# A race stopped by SIGINT or SIGTERM halfway leaves the stored car as it was: 2, or none.
# (Job control, so the background race does not start with SIGINT ignored.)
set -m
for signal in INT TERM; do
    for stored in 2 none; do
        data="$dir/$signal-$stored"
        if [ "$stored" = none ]; then
            "$lapline" --data-dir "$data" prefs list >/dev/null
        else
            "$lapline" --data-dir "$data" prefs set SelectedCar int "$stored"
        fi
        "$lapline" --data-dir "$data" race --level 1 --car 5 --laps 99 >"$dir/out" 2>&1 &
        race=$!
        # Once the race clock runs, the race is under way with car 5.
        for _ in $(seq 200); do
            grep -q "^t=.* time 0:" "$dir/out" && break
            sleep 0.1
        done
        kill -s "$signal" "$race" || fail "SIG$signal: the race had already ended"
        wait "$race"
        code=$?
        [ "$code" -gt 128 ] || fail "SIG$signal: the race exited $code, not by the signal"
        got="$("$lapline" --data-dir "$data" prefs get SelectedCar 2>/dev/null || echo none)"
        [ "$got" = "$stored" ] || fail "SIG$signal: SelectedCar is $got after the race, not $stored"
    done
done
set +m

# Longer than any fixed time limit would allow (about 35 minutes of racing), and the "laps"
# word agrees with the number.
out="$("$lapline" --data-dir "$dir/long" race --level 1 --laps 35 --cars 2 2>/dev/null)" ||
    fail "a 35-lap race did not finish"
grep -q ": 2 cars, 35 laps," <<<"$out" || fail "35 laps: $(head -1 <<<"$out")"
out="$("$lapline" --data-dir "$dir/one" race --level 1 --laps 1 --cars 2 2>/dev/null)"
grep -q ": 2 cars, 1 lap," <<<"$out" || fail "1 lap: $(head -1 <<<"$out")"

exit $status
