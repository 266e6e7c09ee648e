#!/usr/bin/env bash
# Builds the release artefacts into dist/: the Debian package (debian/, from the Release build in
# build/) and the Windows zip (from build-win64/ and build-win32/). Whatever is not current is
# built first; what is current is reused, so the artefacts hold the binaries the tests ran.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

bash scripts/configure.sh
# The version of the build the artefacts come from (QV_VERSION, plugin/PluginIdentity.cmake); the
# Debian package's is the changelog's, which must be the same release.
VERSION="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/CMakeCache.txt)"
DEB_VERSION="$(dpkg-parsechangelog -S Version)"
if [ -z "$VERSION" ] || [ "${DEB_VERSION%-*}" != "$VERSION" ]; then
  echo "debian/changelog is at $DEB_VERSION, the build at '$VERSION': add a changelog entry" >&2
  exit 1
fi
cmake --build build --target QVDelayZT_All qvrender qv_factory_presets
bash scripts/build-windows.sh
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
mkdir -p "$ZIPROOT/VST3"
cp -r "build-win64/QVDelayZT_artefacts/Release/VST3/QV-Delay ZT.vst3" "$ZIPROOT/VST3/"
sed "s/@QV_VERSION@/$VERSION/" packaging/windows/README.txt >"$ZIPROOT/README.txt"
sed 's/$/\r/' LICENSE >"$ZIPROOT/LICENSE.txt"
ZIP="$ROOT/dist/QV-Delay-ZT-$VERSION-windows.zip"
rm -f "$ZIP"
(cd build/windows-zip && cmake -E tar cf "$ZIP" --format=zip --mtime=2026-12-13 "QV-Delay-ZT-$VERSION-windows")

echo "Made:"
ls -l dist/qv-delay-zt_"$DEB_VERSION"_amd64.deb "dist/QV-Delay-ZT-$VERSION-windows.zip"
