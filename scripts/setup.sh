#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need. Safe to rerun.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config git clang-format
    libgtest-dev libgmock-dev libbenchmark-dev
    libsqlite3-dev libbullet-dev libcurl4-openssl-dev nlohmann-json3-dev libcli11-dev libfmt-dev
    libxml2-dev libbz2-dev libpng-dev libjpeg62-turbo-dev libcpp-httplib-dev
    libsdl2-dev libegl-dev libgles-dev libfreetype-dev fonts-dejavu-core
    libegl-mesa0 libgl1-mesa-dri
    xvfb xauth xdotool strace
    clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "setup: run as root or install sudo" >&2; exit 1; }
    sudo="sudo"
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
