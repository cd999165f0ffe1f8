#!/usr/bin/env bash
# Where a file the game writes whole (a picture, a manifest) may go: a device node, a FIFO or a
# folder at the path is refused and left as it was; a link is followed and stays a link; a
# read-only file is refused with "Permission denied" and kept byte for byte.
set -uo pipefail
lapline="$1"
fixture="$2"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export LAPLINE_DATA_DIR="$dir/data"
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# The error line of `lapline shot --out PATH`, empty when the picture was written. A FIFO
# must not hang it: the timeout says so.
shot() {
    timeout 120 "$lapline" shot --level 1 --at 0 --size 64x64 --out "$1" 2>&1 >/dev/null |
        grep -v '^\['
    [ "${PIPESTATUS[0]}" -ne 124 ] || echo "hung"
}

refused() {  # path, what it is (a test operator), its name
    local err
    err="$(shot "$1")"
    [ "$err" = "lapline shot: cannot write $1: is not a regular file" ] || fail "$3: $err"
    test "$2" "$1" || fail "$3: it is not one any more"
}

mkfifo "$dir/fifo"
refused "$dir/fifo" -p "a FIFO"
mkdir "$dir/folder"
refused "$dir/folder" -d "a folder"
# A device node of the test's own, never one of the system's.
if [ "$(id -u)" -eq 0 ] && mknod "$dir/null" c 1 3 2>/dev/null; then
    refused "$dir/null" -c "a device node"
else
    echo "SKIP: a device node (not root, or no mknod here)"
fi

# Through a link to a picture there: the link stays, the file it names is new.
printf 'old' >"$dir/real.png"
ln -s real.png "$dir/link.png"
err="$(shot "$dir/link.png")"
[ -z "$err" ] || fail "through a link: $err"
[ -L "$dir/link.png" ] && [ "$(readlink "$dir/link.png")" = real.png ] || fail "the link went"
[ "$(head -c 4 "$dir/real.png" | od -An -c | tr -d ' ')" = "211PNG" ] ||
    fail "the linked file is not the picture"

cp "$dir/real.png" "$dir/readonly.png"
chmod 444 "$dir/readonly.png"
err="$(shot "$dir/readonly.png")"
[ "$err" = "lapline shot: cannot write $dir/readonly.png: Permission denied" ] ||
    fail "read-only picture: $err"
cmp -s "$dir/real.png" "$dir/readonly.png" || fail "the read-only picture changed"

# The manifest: through a link, and read-only.
cp "$fixture" "$dir/AndroidManifest.xml"
ln -s AndroidManifest.xml "$dir/manifest-link.xml"
"$lapline" manifest --file "$dir/manifest-link.xml" set com.lapline.ads.AdActivity off >/dev/null ||
    fail "manifest through a link"
[ -L "$dir/manifest-link.xml" ] || fail "the manifest link went"
[ "$(diff "$fixture" "$dir/AndroidManifest.xml" | grep -c '^[<>]')" -eq 2 ] ||
    fail "manifest through a link: $(diff "$fixture" "$dir/AndroidManifest.xml")"

cp "$fixture" "$dir/readonly.xml"
chmod 444 "$dir/readonly.xml"
err="$("$lapline" manifest --file "$dir/readonly.xml" set com.lapline.ads.AdActivity off 2>&1)"
[ $? -eq 1 ] && [ "$err" = "lapline manifest: cannot write $dir/readonly.xml: Permission denied" ] ||
    fail "read-only manifest: $err"
cmp -s "$fixture" "$dir/readonly.xml" || fail "the read-only manifest changed"

[ -z "$(ls -A "$dir" | grep -v -x -e fifo -e folder -e null -e real.png -e link.png \
    -e readonly.png -e AndroidManifest.xml -e manifest-link.xml -e readonly.xml -e data)" ] ||
    fail "left behind: $(ls -A "$dir")"
exit "$failures"
