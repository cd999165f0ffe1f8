#!/usr/bin/env bash
# Installs what the web page's build and its browser test need from Debian (emscripten, the
# tools that unpack and prepare the libraries' sources, Chromium, Node.js), and the source
# lines that apt-get source reads. Safe to rerun.
set -euo pipefail

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "web setup: run as root or install sudo" >&2; exit 1; }
    sudo="sudo"
fi

list=/etc/apt/sources.list.d/lapline-deb-src.sources
if [ ! -f "$list" ]; then
    # The same mirrors as the system's own lines, for source packages.
    $sudo tee "$list" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    $sudo apt-get update -qq
fi

packages=(emscripten dpkg-dev tcl chromium chromium-driver)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
exec "$(dirname "$0")/../setup.sh" "${packages[@]}"
