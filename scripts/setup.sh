#!/usr/bin/env bash
# Installs the Debian packages for what is asked (all but web without arguments). Safe to
# rerun: what is there already is not installed again.
# Usage: scripts/setup.sh [game] [tests] [bench] [fuzz] [package] [web]
#   game     what the game needs to build and run (scripts/play.sh)
#   tests    GoogleTest, and what the window tests drive the game with (scripts/test.sh)
#   bench    Google Benchmark (scripts/bench.sh)
#   fuzz     clang and its libFuzzer (scripts/fuzz.sh; the sanitizer build needs only g++)
#   package  what makes and checks the Debian package (scripts/package.sh)
#   web      emscripten, what prepares the libraries' sources, Chromium and npm for the web
#            page and its browser test (scripts/web.sh; scripts/web/setup.sh adds the source
#            lines first)
# One line a step; apt's own output goes to a log file, named when a step fails.
set -euo pipefail

declare -A groups=(
    [game]="g++ cmake ninja-build pkg-config
            libsqlite3-dev libbullet-dev libcurl4-openssl-dev nlohmann-json3-dev libcli11-dev
            libfmt-dev libxml2-dev libbz2-dev libpng-dev libjpeg62-turbo-dev libcpp-httplib-dev
            libsdl2-dev libegl-dev libgles-dev libfreetype-dev fonts-dejavu-core
            libegl-mesa0 libgl1-mesa-dri libglx-mesa0 ca-certificates"
    [tests]="libgtest-dev libgmock-dev xvfb xauth xdotool strace clang-format"
    [bench]="libbenchmark-dev xvfb"
    [fuzz]="clang libclang-rt-14-dev"
    [package]="dpkg-dev desktop-file-utils appstream binutils"
    # A node and npm of one's own on the PATH serve as well (emscripten brings Debian's node).
    [web]="emscripten dpkg-dev tcl chromium chromium-driver $(command -v npm >/dev/null || echo npm)"
)
asked=("$@")
[ ${#asked[@]} -eq 0 ] && asked=(game tests bench fuzz package)

packages=()
for group in "${asked[@]}"; do
    [ -n "${groups[$group]+set}" ] || { echo "setup: no group \"$group\" (game, tests, bench, fuzz, package, web)" >&2; exit 2; }
    # shellcheck disable=SC2206  # the names split at blanks and line ends
    packages+=(${groups[$group]})
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: the packages for ${asked[*]} are installed"
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "setup: run as root or install sudo" >&2; exit 1; }
    sudo="sudo"
fi
log="$(mktemp "${TMPDIR:-/tmp}/lapline-setup.XXXXXX.log")"
step() {  # what command...: one line, the command's output in the log
    local what="$1"
    shift
    echo "setup: $what"
    if ! "$@" >>"$log" 2>&1; then
        echo "setup: that failed; apt's output is in $log" >&2
        exit 1
    fi
}
step "updating the package lists" $sudo apt-get update
step "installing for ${asked[*]}: ${missing[*]}" \
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
rm -f "$log"
