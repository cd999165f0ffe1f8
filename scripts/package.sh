#!/usr/bin/env bash
# Builds the game as players get it (build-release/), makes its Debian package and checks the
# package without installing it: the files it holds and their modes, its dependencies, the
# packaged program's --version and a short race from the unpacked files, the menu entry and
# the software-centre file. Leaves build-release/lapline_VERSION_ARCH.deb.
# Install it with `sudo apt install ./build-release/lapline_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh game package
scripts/build.sh --release
rm -f build-release/lapline_*.deb
(cd build-release && cpack -G DEB >/dev/null)
deb="$(ls build-release/lapline_*.deb)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
fail() {
    echo "package: $*" >&2
    status=1
}

app=com.example.lapline
dpkg-deb --contents "$deb" >"$work/contents"
for path in usr/bin/lapline usr/share/lapline/content/config/ads.json \
    usr/share/lapline/content/levels/level1.json usr/share/applications/$app.desktop \
    usr/share/metainfo/$app.metainfo.xml usr/share/icons/hicolor/256x256/apps/$app.png \
    usr/share/doc/lapline/copyright; do
    grep -q " \./$path$" "$work/contents" || fail "$deb holds no /$path"
done
outside="$(awk '{ print $6 }' "$work/contents" | grep -v -e '^\./usr/$' -e '^\./usr/bin/' -e '^\./usr/share/' || true)"
[ -z "$outside" ] || fail "files outside /usr/bin and /usr/share: $outside"
writable="$(grep '/content/' "$work/contents" | awk '$1 !~ /^d/ && $1 ~ /w/ { print $6 }' || true)"
[ -z "$writable" ] || fail "content that can be written: $writable"
depends="$(dpkg-deb --field "$deb" Depends)"
for library in libsdl2-2.0-0 libbullet libcurl4 libgles2 libgl1-mesa-dri fonts-dejavu-core; do
    [[ "$depends" == *"$library"* ]] || fail "Depends has no $library: $depends"
done

dpkg-deb -x "$deb" "$work/root"
binary="$work/root/usr/bin/lapline"
readelf -S "$binary" | grep -q '\.symtab' && fail "/usr/bin/lapline is not stripped"
version="$(env -u LAPLINE_CONTENT_DIR "$binary" --version)" || fail "--version failed"
[[ "$version" =~ ^lapline\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version said: $version"
# The unpacked program finds its content beside it, as installed; the data folder is apart.
env -u LAPLINE_CONTENT_DIR "$binary" --data-dir "$work/data" race --level 1 --laps 1 --cars 2 \
    >"$work/race.txt" 2>&1 || fail "a race of the packaged program failed: $(tail -2 "$work/race.txt")"
desktop-file-validate "$work/root/usr/share/applications/$app.desktop" || fail "the menu entry is not valid"
appstreamcli validate --no-net --pedantic "$work/root/usr/share/metainfo/$app.metainfo.xml" \
    >"$work/appstream.txt" 2>&1 || fail "the software-centre file: $(cat "$work/appstream.txt")"

[ "$status" -eq 0 ] || exit "$status"
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB, $(dpkg-deb --field "$deb" Installed-Size) KiB installed) checked"
