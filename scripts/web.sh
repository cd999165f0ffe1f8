#!/usr/bin/env bash
# The game as a web page: installs what is needed, builds the libraries for WebAssembly from
# their Debian sources (cached, see scripts/web/deps.sh) and the page into build-web/, then
# serves it with `lapline serve` (the player's native build, build-release/).
# Usage: scripts/web.sh [--host ADDR] [--port N]   serve on http://ADDR:N/ (127.0.0.1:8080)
#        scripts/web.sh --check [TEST OPTIONS]     build, then run the browser test
#                                                  (scripts/web/browser_test.mjs); its exit code
# The test's options (--pictures DIR, --gl swiftshader|llvmpipe, --chromium PATH) follow
# --check; it finds Chromium on the PATH unless told, or through CHROMIUM.
set -euo pipefail
cd "$(dirname "$0")/.."

host=127.0.0.1
port=8080
check=false
test_options=()
while [ $# -gt 0 ]; do
    case "$1" in
        --host) host="$2"; shift 2 ;;
        --port) port="$2"; shift 2 ;;
        --check) check=true; shift; test_options=("$@"); break ;;
        *) echo "web.sh: unknown argument $1 (--host ADDR, --port N, --check)" >&2; exit 2 ;;
    esac
done

scripts/web/setup.sh

prefix=$(scripts/web/deps.sh | tail -1)

# The page, with emscripten. Its JavaScript tools take acorn from Debian's node modules.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
flags=(-G Ninja -DLAPLINE_WEB=ON -DCMAKE_BUILD_TYPE=Release
       -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix")
if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$PWD"
    flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" emcmake cmake -S . -B build-web "${flags[@]}" >/dev/null
cmake --build build-web --parallel "$(nproc)"
page=build-web/src/app

# The server, and the transcripts the page's are compared with: the native game alone.
scripts/build.sh --release
lapline=build-release/src/app/lapline

if $check; then
    (cd scripts/web && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
    exec node scripts/web/browser_test.mjs --lapline "$lapline" --page "$page" \
        "${test_options[@]}"
fi
# Where a phone on the same network finds it.
case "$host" in
    127.*|localhost|::1) addresses=() ;;
    0.0.0.0|::) read -ra addresses <<<"$(hostname -I 2>/dev/null || true)" ;;
    *) addresses=("$host") ;;
esac
for address in "${addresses[@]}"; do
    [[ "$address" == *:* ]] && address="[$address]"
    echo "From a phone on the same network: http://$address:$port/"
done
exec "$lapline" serve --page "$page" --host "$host" --port "$port"
