#!/usr/bin/env bash
# Builds the release artefacts into dist/: the Debian package (debian/, from the Release build in
# build/) and the Windows zip (from build-win64/ and build-win32/). Whatever is not current is
# built first; what is current is reused, so the artefacts hold the binaries the tests ran.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
VERSION=1.5.0

bash scripts/configure.sh
cmake --build build --target QVDelayZT_All qvrender qv_factory_presets
bash scripts/build-vst2-windows.sh
mkdir -p dist

# The package: debhelper's steps over `cmake --install` (strip, shlibs, permissions, compression).
rm -f dist/qv-delay-zt_*.deb
debian/rules binary >build/package.log 2>&1 || { cat build/package.log; exit 1; }

# The zip: a folder per kind of host, a read-me and the licence, with Windows line ends.
ZIPROOT="build/windows-zip/QV-Delay-ZT-$VERSION-windows"
rm -rf build/windows-zip
mkdir -p "$ZIPROOT/64-bit hosts" "$ZIPROOT/32-bit hosts"
cp "build-win64/QVDelayZT_artefacts/Release/VST/QV-Delay ZT.dll" "$ZIPROOT/64-bit hosts/"
cp "build-win32/QVDelayZT_artefacts/Release/VST/QV-Delay ZT.dll" "$ZIPROOT/32-bit hosts/"
cp packaging/windows/README.txt "$ZIPROOT/README.txt"
sed 's/$/\r/' LICENSE >"$ZIPROOT/LICENSE.txt"
ZIP="$ROOT/dist/QV-Delay-ZT-$VERSION-windows.zip"
rm -f "$ZIP"
(cd build/windows-zip && cmake -E tar cf "$ZIP" --format=zip --mtime=2026-12-13 "QV-Delay-ZT-$VERSION-windows")

echo "Made:"
ls -l dist/qv-delay-zt_"$VERSION"-1_amd64.deb "dist/QV-Delay-ZT-$VERSION-windows.zip"
