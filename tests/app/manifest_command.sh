#!/usr/bin/env bash
# lapline manifest: each sub-command's output and exit code on a copy of the fixture manifest.
set -uo pipefail
lapline="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
cp "$2" "$dir/AndroidManifest.xml"
export LAPLINE_DATA_DIR="$dir/data"
status=0

# expect CODE STDOUT STDERR ARGS...: one run of `lapline manifest --file ... ARGS`.
expect() {
    local code="$1" out="$2" err="$3"
    shift 3
    local got_out got_err got_code
    got_out="$("$lapline" manifest --file "$dir/AndroidManifest.xml" "$@" 2>"$dir/err")"
    got_code=$?
    got_err="$(cat "$dir/err")"
    if [ "$got_code" != "$code" ] || [ "$got_out" != "$out" ] || [ "$got_err" != "$err" ]; then
        echo "FAIL: manifest $*"
        echo "  exit $got_code (want $code)"
        echo "  stdout: $got_out"
        echo "  want:   $out"
        echo "  stderr: $got_err"
        echo "  want:   $err"
        status=1
    fi
}

expect 0 "ca-app-pub-0000000000000000~0000000000" "" get com.lapline.ads.APP_ID
expect 0 "quoted & kept" "" get "it's.quoted"
expect 1 "" "lapline manifest: no meta-data entry com.lapline.none with a value" get com.lapline.none
expect 0 "AndroidManifest saved succesfully, Node: android:name='com.lapline.ads.AdActivity' Value: off" "" \
    set com.lapline.ads.AdActivity off
# One value set: one line of the file changed, every other byte as it was.
[ "$(diff "$2" "$dir/AndroidManifest.xml" | grep -c '^[<>]')" -eq 2 ] || {
    echo "FAIL: set changed more than one line:"
    diff "$2" "$dir/AndroidManifest.xml"
    status=1
}
expect 0 "unchanged: com.lapline.ads.AdActivity already has that value" "" set com.lapline.ads.AdActivity off
expect 1 "" "lapline manifest: no meta-data entry com.lapline.flag.NO_VALUE with an android:value" \
    set com.lapline.flag.NO_VALUE 1
expect 0 "true" "" has pub-0000
expect 0 "false" "" has screenOrientation
expect 0 "com.lapline.fixture" "" package
expect 0 "AndroidManifest saved succesfully, New PackageName: com.lapline.renamed" "" package com.lapline.renamed
expect 0 "AndroidManifest: Created New Node, Name: com.lapline.new Value: 1" "" add-meta com.lapline.new 1
expect 0 "unchanged: an attribute value already holds com.lapline.new" "" add-meta com.lapline.new 2
expect 0 "AndroidManifest: Added debuggable:false to AndroiodManifest.xml" "" add-attr debuggable false
expect 0 "AndroidManifest: Removed debug from AndroiodManifest.xml" "" remove-attr debug
expect 0 "AndroidManifest saved succesfully, Removed Attribute: com.lapline.ads.AdActivity" "" \
    remove com.lapline.ads.AdActivity
expect 0 "unchanged: no activity or meta-data entry is named x' or '1'='1" "" remove "x' or '1'='1"
expect 2 "" "lapline manifest: NAME must not be empty" remove-attr ""
expect 2 "" "lapline manifest: NEW must not be empty" package ""

# The edited file is still a manifest that parses, with the edits in it.
expect 0 "com.lapline.renamed" "" package
expect 0 "1" "" get com.lapline.new

rm "$dir/AndroidManifest.xml"
expect 1 "" "lapline manifest: cannot read $dir/AndroidManifest.xml: No such file or directory" package
exit $status
