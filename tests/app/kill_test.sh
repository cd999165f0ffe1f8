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

# Purchases. A script that buys garage slot 1 (2000 coins) from the menu.
printf 'wait 2.1\nclick RightArrowPressed\nclick carpurchaseButton%s\nwait 0.1\n' 1 >"$root/buy1.lps"
printf 'wait 2.1\nclick RightArrowPressed\nclick RightArrowPressed\nclick carpurchaseButton%s\nwait 0.1\n' 2 \
    >"$root/buy2.lps"
store_with() {  # data-dir coins
    rm -rf "$1"
    "$lapline" --data-dir "$1" prefs set ConsentPopUp int 1 >/dev/null
    "$lapline" --data-dir "$1" prefs set scores int "$2" >/dev/null
}
owned() {  # data-dir slot-key: 1 when bought
    "$lapline" --data-dir "$1" prefs get "$2" 2>/dev/null || echo 0
}

# Two games on one folder buy at the same moment: what one spends, the other cannot. (Before
# purchases were one transaction, 4 in 20 ended with -2000 coins.)
data="$root/buyers"
before="$status"
for ((k = 1; k <= 10; ++k)); do
    for pair in "buy1 buy1 2000" "buy1 buy2 4000"; do
        set -- $pair
        store_with "$data" "$3"
        "$lapline" --data-dir "$data" play --headless --script "$root/$1.lps" >/dev/null 2>&1 &
        a=$!
        "$lapline" --data-dir "$data" play --headless --script "$root/$2.lps" >/dev/null 2>&1 &
        b=$!
        # A game that enters the menu after the other's purchase finds no purchase button:
        # its script stops there (exit 1), which is fine.
        for game in "$a" "$b"; do
            wait "$game"
            result=$?
            [ "$result" -le 1 ] || { echo "FAILED: purchases $pair: a game exited $result"; status=1; }
        done
        coins="$("$lapline" --data-dir "$data" prefs get scores)"
        spent=$((2000 * $(owned "$data" purchaseState) + 4000 * $(owned "$data" purchaseState2)))
        if [ "$coins" -lt 0 ] || [ $((coins + spent)) -ne "$3" ] || [ "$spent" -eq 0 ]; then
            echo "FAILED: two games buying ($pair): $coins coins left, $spent spent of $3"
            status=1
        fi
    done
done
[ "$status" = "$before" ] &&
    echo "two games buying at once: never below zero, every coin accounted for (20 trials)"

# A kill at every write the store makes in a game that buys a car: the coins and the car are
# written together, so the store holds both or neither. strace kills at the Nth write.
if strace -o /dev/null -e trace=pwrite64 true 2>/dev/null; then
    data="$root/killedbuyer"
    before="$status"
    writes=0
    for ((n = 1; ; ++n)); do
        store_with "$data" 2000
        # (The sanitizers' leak checker cannot run under ptrace.)
        (ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
            strace -o /dev/null -e trace=pwrite64 -e inject=pwrite64:signal=KILL:when="$n" \
            "$lapline" --data-dir "$data" play --headless --script "$root/buy1.lps") \
            >/dev/null 2>&1
        result=$?
        coins="$("$lapline" --data-dir "$data" prefs get scores 2>&1)"
        car="$(owned "$data" purchaseState)"
        case "$coins/$car" in
            2000/0 | 0/1) ;;
            *)
                echo "FAILED: killed at write $n: $coins coins, car owned: $car"
                status=1
                ;;
        esac
        [ "$result" -eq 0 ] && break  # no write left to kill at
        if [ "$result" -ne 137 ] || [ "$n" -ge 500 ]; then
            echo "FAILED: the purchasing game exited $result at write $n"
            status=1
            break
        fi
        writes=$n
    done
    [ "$coins/$car" = 0/1 ] || { echo "FAILED: the unkilled purchase bought nothing"; status=1; }
    [ "$status" = "$before" ] &&
        echo "killed at each of $writes writes of a purchasing game: both or neither every time"
else
    echo "SKIP: a kill at every write (strace cannot trace here)"
fi
exit "$status"
