#!/usr/bin/env bash
# Races under a full disk, a locked store and a read-only data folder: no saved value is lost,
# nothing is moved aside, and the exit code tells whether the result was saved.
set -uo pipefail
lapline="$1"
hold_lock="$2"
root="$(mktemp -d)"
chmod 755 "$root"
mnt=""
cleanup() {
    [ -n "$mnt" ] && umount "$mnt" 2>/dev/null
    chmod -R u+w "$root" 2>/dev/null
    rm -rf "$root"
}
trap cleanup EXIT
failures=0

fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

race() {  # data-dir, output file; the exit code of a short race
    "$lapline" --data-dir "$1" race --level 1 --laps 1 --cars 2 >"$2" 2>&1
}

coins() {
    "$lapline" --data-dir "$1" prefs get scores 2>/dev/null
}

check_unsaved_race() {  # what, data-dir, coins before (checked when given)
    local what="$1" data="$2" before="$3" out="$root/out"
    race "$data" "$out"
    local status=$?
    [ "$status" -eq 1 ] || fail "$what: a race whose result was not saved exited $status"
    grep -q "^lapline race: the result was not saved: " "$out" ||
        fail "$what: no word that the result was not saved: $(tail -2 "$out")"
    grep -q "^Finished: " "$out" || fail "$what: the race did not run: $(tail -2 "$out")"
    compgen -G "$data/settings.sqlite.unreadable-*" >/dev/null && fail "$what: moved aside"
    if [ -n "$before" ]; then
        [ "$(coins "$data")" = "$before" ] || fail "$what: coins $before became $(coins "$data")"
    fi
    echo "$what: not saved, said so, exit $status"
}

# A store with progress to lose.
seeded() {
    local data="$root/$1"
    "$lapline" --data-dir "$data" prefs set scores int 5000 >/dev/null
    "$lapline" --data-dir "$data" prefs set CompletedLevels int 3 >/dev/null
    echo "$data"
}

# Locked by another program for longer than the store waits.
data="$(seeded locked)"
"$hold_lock" "$data/settings.sqlite" 30 >"$root/lock" &
holder=$!
for _ in $(seq 100); do
    grep -q locked "$root/lock" && break
    sleep 0.05
done
check_unsaved_race "locked store" "$data" ""  # not even readable while it is held
kill "$holder"
wait "$holder" 2>/dev/null
[ "$(coins "$data")" = 5000 ] || fail "locked store: coins 5000 became $(coins "$data") after"
race "$data" "$root/out" || fail "locked store: a race after the lock failed"
echo "locked store: coins kept at 5000; the next race saved"

# A read-only data folder: the progress is shown, nothing can be saved.
data="$(seeded readonly)"
chmod 555 "$data"
chmod 444 "$data"/*
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    # Root ignores permissions: the race runs as nobody, if nobody can run it from here.
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    if ! command -v setpriv >/dev/null || ! "${as_user[@]}" "$lapline" --help >/dev/null 2>&1 ||
        ! "${as_user[@]}" cat "${LAPLINE_CONTENT_DIR:-/dev/null}/levels/level1.json" >/dev/null 2>&1; then
        echo "SKIP: read-only folder (root, and no unprivileged user can run $lapline on its content)"
        data=""
    fi
fi
if [ -n "$data" ]; then
    out="$root/out"
    "${as_user[@]}" "$lapline" --data-dir "$data" race --level 1 --laps 1 --cars 2 >"$out" 2>&1
    status=$?
    [ "$status" -eq 1 ] || fail "read-only folder: exit $status"
    grep -q "the result was not saved" "$out" || fail "read-only folder: not said"
    grep -Eq "^Finished: .*coins (6000|5400)$" "$out" ||
        fail "read-only folder: the stored coins were not used: $(grep Finished "$out")"
    chmod -R u+w "$data"
    [ "$(coins "$data")" = 5000 ] || fail "read-only folder: coins became $(coins "$data")"
    compgen -G "$data/settings.sqlite.unreadable-*" >/dev/null && fail "read-only: moved aside"
    echo "read-only folder: progress read, not saved, said so, exit $status"
fi

# A full disk: a small file system of its own, filled up.
mnt="$root/disk"
mkdir -p "$mnt"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=2m tmpfs "$mnt" 2>/dev/null; then
    data="$mnt/data"
    "$lapline" --data-dir "$data" prefs set scores int 5000 >/dev/null
    dd if=/dev/zero of="$mnt/fill" bs=4k 2>/dev/null
    check_unsaved_race "full disk" "$data" 5000
    echo "full disk: coins kept at 5000"
    fresh="$mnt/fresh"
    mkdir -p "$fresh"
    for _ in 1 2 3; do
        "$lapline" --data-dir "$fresh" prefs list >/dev/null 2>&1
    done
    compgen -G "$fresh/settings.sqlite.unreadable-*" >/dev/null &&
        fail "full disk: an empty store was moved aside"
    rm -f "$mnt/fill"
    race "$data" "$root/out" || fail "full disk: a race with room again failed"
    [ "$(coins "$data")" -gt 5000 ] || fail "full disk: the race with room again paid nothing"
    echo "full disk: after room was made, the next race saved"
    umount "$mnt"
    mnt=""
else
    echo "SKIP: full disk (no tmpfs can be mounted here)"
fi
# Files that are not what they claim. A FIFO hangs whoever opens it for reading until a writer
# comes; every one must be refused at once (timeout stands for a hang).
data="$root/fifos"
"$lapline" --data-dir "$data" prefs set scores int 5000 >/dev/null
mkfifo "$data/settings.sqlite-journal"
timeout 20 "$lapline" --data-dir "$data" prefs list >"$root/out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "FIFO journal: prefs list exited $status: $(tail -2 "$root/out")"
grep -q "is damaged (its -journal file is not a regular file); moved aside to" "$root/out" ||
    fail "FIFO journal: not said: $(tail -2 "$root/out")"
[ -p "$data/settings.sqlite-journal" ] && fail "FIFO journal: still beside the store"
echo "FIFO journal: moved aside with the store, said so"

mkfifo "$root/script.lps"
timeout 20 "$lapline" --data-dir "$data" play --headless --script "$root/script.lps" \
    >"$root/out" 2>&1
status=$?
[ "$status" -eq 2 ] || fail "FIFO script: exit $status"
grep -q "script.lps is not a regular file" "$root/out" || fail "FIFO script: $(cat "$root/out")"
echo "FIFO script: refused, exit $status"

# A later launch reads the cross-promotion cache at once; a FIFO there is no cache.
timeout 20 "$lapline" --data-dir "$data" prefs set ConsentPopUp int 1 >/dev/null
timeout 20 "$lapline" --data-dir "$data" prefs set Initiilzed int 1 >/dev/null
mkdir -p "$data/config"
echo '{"serverBaseUrl": "http://127.0.0.1:9"}' >"$data/config/crosspromo.json"
mkfifo "$data/Quill_SettingsFile.quill"
timeout 60 "$lapline" --data-dir "$data" race --level 1 --laps 1 --cars 2 >"$root/out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "FIFO cache file: the race exited $status: $(tail -2 "$root/out")"
echo "FIFO cache file: read as no cache, the race ran"

# Logs through a link would append to whatever it points at (as root, any file).
data="$root/links"
mkdir -p "$data"
printf 'keep\n' >"$root/victim"
ln -s "$root/victim" "$data/lapline.log"
ln -s "$root/victim" "$data/analytics.jsonl"
"$lapline" --data-dir "$data" prefs set ConsentPopUp int 1 >/dev/null 2>&1
"$lapline" --data-dir "$data" race --level 1 --laps 1 --cars 2 >"$root/out" 2>&1 ||
    fail "linked logs: the race failed: $(tail -2 "$root/out")"
[ "$(cat "$root/victim")" = keep ] || fail "linked logs: the file they point at was written"
grep -q "lapline.log is a symbolic link" "$root/out" || fail "linked logs: not said"
echo "linked logs: refused, what they point at is unchanged"
exit "$failures"
