#!/usr/bin/env bash
# Runs a command with DISPLAY set to a new Xvfb server of its own, which goes when the command
# ends. The server picks a free display number itself (-displayfd), so servers started at the
# same moment by tests run in parallel never share one (xvfb-run -a can pick the same number
# twice).
# Usage: xvfb.sh "SERVER OPTIONS" COMMAND...   (exit 77 without Xvfb)
set -uo pipefail
command -v Xvfb >/dev/null || exit 77
options="$1"
shift
dir="$(mktemp -d)"
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT
# shellcheck disable=SC2086  # the options are words
Xvfb -displayfd 3 -nolisten tcp $options 3>"$dir/display" >"$dir/server.log" 2>&1 &
server=$!
for _ in $(seq 200); do
    [ -s "$dir/display" ] && break
    kill -0 "$server" 2>/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    sleep 0.05
done
[ -s "$dir/display" ] || { echo "xvfb.sh: the X server did not start" >&2; exit 1; }
DISPLAY=":$(head -n 1 "$dir/display")" "$@"
