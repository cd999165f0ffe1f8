#!/usr/bin/env bash
# 100 kill -9 at random moments of races, each beside a second race on the same data folder:
# every store stays readable, the coins grow by whole rewards only (the other race's and at
# most one of the killed one), and the selected car never changes.
set -uo pipefail
lapline="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
lanes=4
kills=25  # per lane

reward() {  # the coins a finished race's output says it paid
    if grep -q '^Finished: position 1st ' "$1"; then echo 1000; else echo 400; fi
}

fail() {
    echo "FAILED: $*"
    exit 1
}

lane() {
    local n="$1" data="$root/lane$1"
    RANDOM=$((1000 + n))
    "$lapline" --data-dir "$data" prefs set SelectedCar int 4 >/dev/null || fail "lane $n: set-up"
    "$lapline" --data-dir "$data" prefs set scores int 0 >/dev/null || fail "lane $n: set-up"
    local before=0 k midRace=0
    for ((k = 1; k <= kills; ++k)); do
        local level=$((RANDOM % 3 + 1)) car=$((RANDOM % 4)) cars=$((RANDOM % 3 + 2))
        "$lapline" --data-dir "$data" race --level "$level" --car "$car" --laps 1 --cars "$cars" \
            --seed "$k" >"$data.killed" 2>&1 &
        local killed=$!
        "$lapline" --data-dir "$data" race --level "$level" --laps 1 --cars 2 \
            --seed "$((k + 1000))" >"$data.other" 2>&1 &
        local other=$!
        sleep "$(printf '0.%03d' $((RANDOM % 250)))"
        kill -9 "$killed" 2>/dev/null
        wait "$killed" 2>/dev/null
        [ $? -eq 137 ] && midRace=$((midRace + 1))
        wait "$other" || fail "lane $n, kill $k: the other race failed: $(tail -3 "$data.other")"

        local after selected
        after="$("$lapline" --data-dir "$data" prefs get scores 2>"$data.err")" ||
            fail "lane $n, kill $k: the store cannot be read: $(cat "$data.err")"
        [ -s "$data.err" ] && fail "lane $n, kill $k: reading the store said: $(cat "$data.err")"
        local paid=$((after - before - $(reward "$data.other")))
        case "$paid" in
            0 | 400 | 1000) ;;
            *) fail "lane $n, kill $k: coins went from $before to $after" ;;
        esac
        selected="$("$lapline" --data-dir "$data" prefs get SelectedCar)"
        [ "$selected" = 4 ] || fail "lane $n, kill $k: the selected car became $selected"
        compgen -G "$data/settings.sqlite.unreadable-*" >/dev/null &&
            fail "lane $n, kill $k: the store was moved aside"
        before="$after"
    done
    echo "lane $n: $kills kills ($midRace before the race was over), coins $before"
}

pids=()
for ((n = 1; n <= lanes; ++n)); do
    lane "$n" &
    pids+=($!)
done
status=0
for pid in "${pids[@]}"; do
    wait "$pid" || status=1
done

# Ten pairs of races at once, nothing killed: both rewards count every time.
data="$root/pairs"
"$lapline" --data-dir "$data" prefs set scores int 0 >/dev/null
expected=0
for ((k = 1; k <= 10; ++k)); do
    "$lapline" --data-dir "$data" race --level 1 --laps 1 --cars 2 --seed "$k" >"$data.a" 2>&1 &
    a=$!
    "$lapline" --data-dir "$data" race --level 2 --laps 1 --cars 2 --seed "$k" >"$data.b" 2>&1 &
    b=$!
    wait "$a" && wait "$b" || { echo "FAILED: pair $k: a race failed"; status=1; }
    expected=$((expected + $(reward "$data.a") + $(reward "$data.b")))
done
coins="$("$lapline" --data-dir "$data" prefs get scores)"
if [ "$coins" != "$expected" ]; then
    echo "FAILED: ten pairs of races paid $coins coins, not $expected"
    status=1
else
    echo "ten pairs: every reward counted ($coins coins)"
fi
exit "$status"
