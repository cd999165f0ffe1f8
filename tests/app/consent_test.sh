#!/usr/bin/env bash
# Nothing that talks to a service starts without the player's consent, whichever way the game
# is entered: no analytics client is called (no analytics.jsonl, no manager made), no web
# request is made (the maker's server, pointed at a closed port, is never tried) and no URL is
# opened. The race still runs and pays its coins. With consent the same runs do start them.
set -uo pipefail
lapline="$1"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

fresh() {  # data-dir [consent]: a store, and the maker's server at a port nobody listens on
    mkdir -p "$1/config"
    echo '{"serverBaseUrl": "http://127.0.0.1:9"}' >"$1/config/crosspromo.json"
    [ -n "${2:-}" ] && "$lapline" --data-dir "$1" prefs set ConsentPopUp int "$2" >/dev/null
    return 0
}

# What in a data folder and a run's output tells that a service was started.
services_started() {  # data-dir output
    local found=()
    [ -e "$1/analytics.jsonl" ] && found+=("analytics.jsonl")
    grep -q "An instance of 'TovarnSDKSlim.AnalyticsManager' was created" "$2" &&
        found+=("an analytics manager")
    grep -q "Analytics.LogEvent" "$2" && found+=("an analytics event")
    grep -q "Could not download file" "$2" && found+=("a web request")
    grep -q "Open URL" "$2" && found+=("an opened URL")
    echo "${found[*]}"
}

printf 'wait 60\nshow\n' >"$root/wait.lps"
entry_points=(
    "race|race --level 1 --laps 1 --cars 2"
    "shot of a finished race|shot --level 1 --at 240 --size 160x90 --out $root/shot.png"
    "shot of the start scene|shot --scene 0 --at 30 --size 160x90 --out $root/shot.png"
    "shot of the menu|shot --scene 1 --at 30 --size 160x90 --out $root/shot.png"
    "demo|demo"
    "scripted play|play --headless --script $root/wait.lps"
)
for entry in "${entry_points[@]}"; do
    what="${entry%%|*}"
    read -ra args <<<"${entry#*|}"
    data="$root/${what// /-}"
    fresh "$data"
    "$lapline" --verbose --data-dir "$data" "${args[@]}" >"$root/out" 2>&1
    status=$?
    [ "$status" -eq 0 ] || fail "$what: exit $status: $(tail -2 "$root/out")"
    started="$(services_started "$data" "$root/out")"
    [ -z "$started" ] && echo "$what without consent: no service started" ||
        fail "$what without consent started $started"
done
coins="$("$lapline" --data-dir "$root/race" prefs get scores)"
[ "${coins:-0}" -gt 0 ] && echo "race without consent: paid $coins coins" ||
    fail "race without consent paid no coins"

# The same race with consent does talk to them: the checks above can see a service.
data="$root/consented"
fresh "$data" 1
"$lapline" --verbose --data-dir "$data" race --level 1 --laps 1 --cars 2 >"$root/out" 2>&1
started="$(services_started "$data" "$root/out")"
[[ "$started" == *analytics.jsonl* && "$started" == *"a web request"* ]] &&
    echo "race with consent: $started" || fail "race with consent started only: $started"
exit "$failures"
