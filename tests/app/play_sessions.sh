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

# --size lays the screens out at that size: on a tall phone the free-coins button sits near
# the right edge of its 2400 pixels.
printf 'wait 1.1\nclick acceptButton\nwait 2.1\nshow\n' >"$work/size.lps"
"$lapline" --data-dir "$work/size" play --headless --size 2400x1080 --script "$work/size.lps" \
    >"$work/size.out" 2>/dev/null || { echo "--size 2400x1080 failed"; exit 1; }
right="$(sed -nE 's/^  button videoButton .*\[([0-9]+) [0-9]+ ([0-9]+) [0-9]+\]$/\1 \2/p' "$work/size.out" |
    awk '{ print $1 + $2 }')"
[ -n "$right" ] && [ "$right" -gt 2300 ] && [ "$right" -le 2400 ] ||
    { echo "--size 2400x1080: the free-coins button ends at ${right:-nowhere}"; cat "$work/size.out"; exit 1; }

# Twenty first launches at once, each in a process of its own on a busy machine: the same
# transcript, line for line, the native-ad card of the menu included.
first="$sessions/first_launch.lps"
for k in $(seq 1 20); do
    "$lapline" --data-dir "$work/again$k" play --headless --script "$first" \
        >"$work/again$k.out" 2>"$work/again$k.err" &
done
wait
for k in $(seq 2 20); do
    cmp -s "$work/again1.out" "$work/again$k.out" ||
        { echo "first launch $k differs:"; diff "$work/again1.out" "$work/again$k.out"; exit 1; }
done
grep -q '^  button AdHolder ' "$work/again1.out" || { echo "no native-ad card"; exit 1; }

printf 'show\nwait 1\nclick\n' >"$work/bad.lps"
status=0
"$lapline" --data-dir "$work/bad" play --headless --script "$work/bad.lps" >/dev/null 2>"$work/bad.err" || status=$?
[ "$status" = 2 ] || { echo "a bad line gave exit $status"; exit 1; }
grep -q 'bad.lps:3: usage: click NAME' "$work/bad.err" || { cat "$work/bad.err"; exit 1; }
echo "sessions played"
