#!/usr/bin/env bash
# Adds the source lines that apt-get source reads, then installs what the web page's build
# and its browser test need (setup.sh's web group) and the game's own packages (the page's
# server is the native game). Safe to rerun.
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

exec "$(dirname "$0")/../setup.sh" game web
