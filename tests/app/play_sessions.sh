#!/usr/bin/env bash
# Usage: play_sessions.sh LAPLINE SESSIONS_DIR
set -euo pipefail
lapline="$1"
sessions="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for script in "$sessions"/*.lps; do
    name="$(basename "$script" .lps)"
    if ! "$lapline" --data-dir "$work/$name" play --headless --script "$script" \
        >"$work/$name.out" 2>"$work/$name.err"; then
        echo "$name failed:"; cat "$work/$name.err"; cat "$work/$name.out"; exit 1
    fi
    grep -q '^scene 1 MainMenu' "$work/$name.out" || { echo "$name never reached the menu"; exit 1; }
done

printf 'show\nwait 1\nclick\n' >"$work/bad.lps"
status=0
"$lapline" --data-dir "$work/bad" play --headless --script "$work/bad.lps" >/dev/null 2>"$work/bad.err" || status=$?
[ "$status" = 2 ] || { echo "a bad line gave exit $status"; exit 1; }
grep -q 'bad.lps:3: usage: click NAME' "$work/bad.err" || { cat "$work/bad.err"; exit 1; }
echo "sessions played"
