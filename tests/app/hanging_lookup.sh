#!/usr/bin/env bash
# Usage: hanging_lookup.sh LAPLINE HANGING_RESOLVER
# The maker's server has a name that never resolves (the preloaded resolver blocks lookups
# of *.hang.test for 20 s, as behind a DNS server that drops every query). Quitting with the
# lookup in flight takes no longer than quitting with none; a headless frame waits for the
# request no longer than its connect timeout.
set -euo pipefail
lapline="$1"
resolver="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The sanitizers' runtime need not come first when the resolver is preloaded.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"

# Milliseconds a first launch that accepts and waits SECONDS takes, with the server at URL.
run() {
    local name="$1" url="$2" seconds="$3"
    mkdir -p "$work/$name/config"
    printf '{"serverBaseUrl": "%s"}\n' "$url" >"$work/$name/config/crosspromo.json"
    printf '{"connectTimeoutSeconds": 1, "totalTimeoutSeconds": 30}\n' >"$work/$name/config/net.json"
    printf 'wait 1.1\nclick acceptButton\nwait %s\n' "$seconds" >"$work/$name.lps"
    local start end
    start=$(date +%s%N)
    LD_PRELOAD="$resolver" "$lapline" --verbose --data-dir "$work/$name" play --headless \
        --script "$work/$name.lps" >"$work/$name.out" 2>"$work/$name.err" ||
        { echo "$name failed:" >&2; cat "$work/$name.err" >&2; exit 1; }
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
}

refused=$(run refused "http://127.0.0.1:9" 0.1)
# The first download's lookup is in flight when the script ends.
hanging=$(run hanging "http://maker.hang.test" 0.1)
[ "$hanging" -lt $((refused + 500)) ] ||
    { echo "quit took ${hanging} ms with a lookup in flight, ${refused} ms without"; exit 1; }

# Past the request's moment the frame waits for it, until its connect timeout of 1 s.
timed=$(run timed "http://maker.hang.test" 2)
[ "$timed" -lt $((refused + 3000)) ] ||
    { echo "a lookup held the game ${timed} ms (the connect timeout is 1 s)"; exit 1; }
grep -q "Could not download file: AppRemoteSettingsTimeout was reached" "$work/timed.err" ||
    { echo "no timeout seen:"; cat "$work/timed.err"; exit 1; }
echo "no lookup held up the game: ${refused} / ${hanging} / ${timed} ms"
