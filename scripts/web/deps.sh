#!/usr/bin/env bash
# Builds every library the web page links for WebAssembly, from its Debian source package
# (apt-get source), into one prefix of a cache that outlives the checkout:
#   ${LAPLINE_WEB_CACHE:-${XDG_CACHE_HOME:-~/.cache}/lapline-web}/emscripten-VERSION/
# A library is built again only when its Debian version, emscripten's or its recipe changes.
# Prints the prefix on the last line of standard output.
# Usage: scripts/web/deps.sh
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

emversion=$(cat /usr/share/emscripten/emscripten-version.txt)
cache="${LAPLINE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lapline-web}"
prefix="$cache/emscripten-$emversion"
sources="$cache/sources"
mkdir -p "$prefix/include" "$prefix/lib" "$prefix/.stamps" "$sources"
jobs=$(nproc)
cflags="-O2"
# libc++'s <charconv> and the libraries' own code need nothing else; every library and the
# game are built with the same exception model, so a throw crosses none of them.
export CFLAGS="$cflags" CXXFLAGS="$cflags -fexceptions"

# emscripten's JavaScript tools take acorn from Debian's node modules; a Node.js not from
# Debian does not look there by itself.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

log() { echo "web deps: $*" >&2; }

# The Debian source versions of a package, newest first.
source_versions() {
    apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -Vru
}

# Unpacks the Debian source of $1, the newest version that the mirror serves, once per
# version; sets $version and $src.
unpack() {
    local package="$1" candidate dir
    for candidate in $(source_versions "$package"); do
        dir="$sources/$package-${candidate//[:~]/_}"
        if [ ! -f "$dir/.unpacked" ]; then
            rm -rf "$dir" && mkdir -p "$dir"
            (cd "$dir" && apt-get source -qq "$package=$candidate" >"$dir.log" 2>&1) || continue
            touch "$dir/.unpacked"
        fi
        version="$candidate"
        src=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1)
        return 0
    done
    log "no Debian source of $package could be fetched (deb-src lines missing?)"
    return 1
}

cmake_lib() {  # source folder, then CMake options
    local src="$1"
    shift
    local out="$src/.web-build"
    rm -rf "$out"
    emcmake cmake -S "$src" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$out.log" 2>&1 ||
        { cat "$out.log" >&2; return 1; }
    cmake --build "$out" --parallel "$jobs" >>"$out.log" 2>&1 || { tail -50 "$out.log" >&2; return 1; }
    cmake --install "$out" >>"$out.log" 2>&1 || { tail -50 "$out.log" >&2; return 1; }
}

# A library of plain C files compiled one by one: name, folder, files.
plain_lib() {
    local name="$1" src="$2"
    shift 2
    local objects=()
    for file in "$@"; do
        emcc $cflags ${extra_cflags:-} -c "$src/$file" -o "$src/${file%.c}.web.o"
        objects+=("$src/${file%.c}.web.o")
    done
    rm -f "$prefix/lib/lib$name.a"
    emar rcs "$prefix/lib/lib$name.a" "${objects[@]}"
}

build_zlib() {
    extra_cflags="-DHAVE_UNISTD_H -DHAVE_STDARG_H" plain_lib z "$1" adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c \
        gzwrite.c infback.c inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
    cp "$1/zlib.h" "$1/zconf.h" "$prefix/include/"
}

build_bzip2() {
    plain_lib bz2 "$1" blocksort.c huffman.c crctable.c randtable.c compress.c decompress.c bzlib.c
    cp "$1/bzlib.h" "$prefix/include/"
}

build_sqlite3() {
    # The amalgamation is made from the source tree by its own build (tclsh), then compiled
    # alone: no threads, no extension loading in a browser.
    local out="$1/.web-build"
    rm -rf "$out" && mkdir -p "$out"
    (cd "$out" && "$1/configure" --disable-tcl >"$out.log" 2>&1 && make sqlite3.c >>"$out.log" 2>&1) ||
        { tail -50 "$out.log" >&2; return 1; }
    emcc $cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$out/sqlite3.c" \
        -o "$out/sqlite3.web.o"
    rm -f "$prefix/lib/libsqlite3.a"
    emar rcs "$prefix/lib/libsqlite3.a" "$out/sqlite3.web.o"
    cp "$out/sqlite3.h" "$out/sqlite3ext.h" "$prefix/include/"
}

build_libpng1.6() {
    cmake_lib "$1" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" \
        -DZLIB_INCLUDE_DIR="$prefix/include"
}

build_libjpeg-turbo() {
    # CMake's type-size probe misreads emscripten's objects; wasm32 sizes are known.
    cmake_lib "$1" -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4 \
        -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF \
        -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DCMAKE_INSTALL_INCLUDEDIR="$prefix/include"
}

build_freetype() {
    # zlib from the prefix: without it FreeType compiles its own copy in, whose symbols clash.
    cmake_lib "$1" -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
        -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_libxml2() {
    # Its threads code builds only whole; without pthreads emscripten stubs those calls.
    cmake_lib "$1" -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF \
        -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_THREADS=ON -DLIBXML2_WITH_HTTP=OFF \
        -DLIBXML2_WITH_FTP=OFF -DLIBXML2_WITH_TESTS=OFF -DLIBXML2_WITH_PROGRAMS=OFF \
        -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_MODULES=OFF
}

build_bullet() {
    # Single precision, as Debian's desktop package is built, so a race runs the same numbers.
    rm -f "$prefix"/lib/lib*-float64.a "$prefix"/lib/pkgconfig/bullet-float64.pc
    cmake_lib "$1" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
        -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
        -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
        -DINSTALL_CMAKE_FILES=OFF -DBULLET2_MULTITHREADING=OFF
}

build_libsdl2() {
    cmake_lib "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}

build_fmtlib() {
    cmake_lib "$1" -DFMT_TEST=OFF -DFMT_DOC=OFF
}

build_nlohmann-json3() {
    cmake_lib "$1" -DJSON_BuildTests=OFF -DJSON_Install=ON
}

build_cli11() {
    cmake_lib "$1" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF \
        -DCLI11_PRECOMPILED=OFF
}

# The order matters: zlib before libpng.
packages=(zlib bzip2 sqlite3 libpng1.6 libjpeg-turbo freetype libxml2 bullet libsdl2 fmtlib
          nlohmann-json3 cli11)
for package in "${packages[@]}"; do
    unpack "$package"
    recipe=$( (declare -f "build_$package" plain_lib cmake_lib; echo "$cflags") | sha1sum | cut -c1-12)
    stamp="$prefix/.stamps/$package-${version//[:~]/_}-$recipe"
    [ -f "$stamp" ] && continue
    log "building $package $version"
    started=$SECONDS
    "build_$package" "$src"
    rm -f "$prefix/.stamps/$package-"*
    touch "$stamp"
    log "built $package in $((SECONDS - started)) s"
done
echo "$prefix"
