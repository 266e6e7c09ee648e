#!/usr/bin/env bash
# Installs what is missing and cross-builds the Windows plug-ins with mingw-w64:
#   build-win64/QVDelayZT_artefacts/Release/VST/QV-Delay ZT.dll   (64-bit VST 2.4)
#   build-win64/QVDelayZT_artefacts/Release/VST3/QV-Delay ZT.vst3 (64-bit VST3 bundle)
#   build-win32/QVDelayZT_artefacts/Release/VST/QV-Delay ZT.dll   (32-bit VST 2.4)
# with the test programs that tests/windows runs under wine.
# Debian has no Windows builds of libjpeg and libpng, which JUCE's image loaders link: they are
# built from Debian's source packages into build-winlibs/, once, until the recipe below changes.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
LIBS="$ROOT/build-winlibs"
TARGETS=(x86_64-w64-mingw32 i686-w64-mingw32)

WINDOWS_PACKAGES=(
    # the posix-thread cross-compilers and zlib for both targets
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev
    # apt-get source
    dpkg-dev
    # the tests (tests/windows): the 64-bit test host runs under wine64, the 32-bit one under
    # wine's 32-bit part, on its preloader, in qemu-i386
    wine64 wine32:i386 wine32-preloader:i386 qemu-user
)
bash "$ROOT/scripts/install-deps.sh" "${WINDOWS_PACKAGES[@]}"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# apt-get source needs deb-src entries; where there are none, bookworm's from the mirror in use
# (the release suite, which every mirror carries whole, with its point-release updates).
add_source_entries() {
    if apt-get indextargets --format '$(CREATED_BY)' | grep -qx Sources; then
        return
    fi
    apt-cache policy | awk -v arch="$(dpkg --print-architecture)" \
        '$3 == "bookworm/main" && $4 == arch { print "deb-src", $2, "bookworm main"; exit }' |
        $SUDO tee /etc/apt/sources.list.d/bookworm-sources.list >/dev/null
    $SUDO apt-get update -qq -o DPkg::Lock::Timeout=600
}

# libjpeg-turbo and libpng for one target, static, into $LIBS/TARGET/{include,lib}.
build_image_libs() {
    local target="$1" jpeg_src="$2" png_src="$3"
    local prefix="$LIBS/$target" work="$LIBS/build/$target"
    local toolchain="$ROOT/cmake/$target.cmake"
    rm -rf "$prefix" "$work"
    mkdir -p "$prefix/include" "$prefix/lib"

    # No SIMD: the plug-in draws PNGs only, JPEG comes in with JUCE's image loader.
    cmake -S "$jpeg_src" -B "$work/jpeg" -G Ninja -Wno-dev -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF >/dev/null
    cmake --build "$work/jpeg" --target jpeg-static
    cp "$work/jpeg/libjpeg.a" "$prefix/lib/"
    cp "$jpeg_src"/{jpeglib.h,jmorecfg.h,jerror.h,jpegint.h} "$work/jpeg/jconfig.h" "$prefix/include/"
    # JUCE includes jpeglib.h inside a namespace of its own after windows.h, whose rpcndr.h has
    # already declared boolean globally; the namespace needs its own declaration (the same type).
    sed -i '/^#ifndef __RPCNDR_H__/{N;N;s/^[^\n]*\n\(typedef unsigned char boolean;\)\n#endif/\1/}' \
        "$prefix/include/jconfig.h"
    if grep -q __RPCNDR_H__ "$prefix/include/jconfig.h"; then
        echo "jconfig.h of libjpeg-turbo has changed: boolean is still guarded" >&2
        exit 1
    fi

    cmake -S "$png_src" -B "$work/png" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF >/dev/null
    cmake --build "$work/png" --target png_static
    cp "$work/png/libpng16.a" "$prefix/lib/libpng.a"
    cp "$png_src"/{png.h,pngconf.h} "$work/png/pnglibconf.h" "$prefix/include/"
}

recipe="$(declare -f build_image_libs | sha256sum | cut -d' ' -f1)"
for target in "${TARGETS[@]}"; do
    if [ "$(cat "$LIBS/$target/recipe" 2>/dev/null)" = "$recipe" ]; then
        continue
    fi
    if ! compgen -G "$LIBS/src/libjpeg-turbo-*/jpeglib.h" >/dev/null \
        || ! compgen -G "$LIBS/src/libpng1.6-*/png.h" >/dev/null; then
        add_source_entries
        rm -rf "$LIBS/src"
        mkdir -p "$LIBS/src"
        (cd "$LIBS/src" && apt-get source -qq libjpeg-turbo libpng1.6)
    fi
    build_image_libs "$target" "$(echo "$LIBS"/src/libjpeg-turbo-*/)" "$(echo "$LIBS"/src/libpng1.6-*/)"
    echo "$recipe" >"$LIBS/$target/recipe"
done

# The plug-ins and the test programs that tests/windows runs under wine: each tree's probe loads
# its own DLL, the VST3 host the 64-bit bundle; the version reader, which only reads files, is the
# 64-bit one.
configure() { # BUILD-DIR TARGET
    cmake -S "$ROOT" -B "$ROOT/$1" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/$2.cmake" -DQV_VST2_ONLY=ON >/dev/null
}
configure build-win64 x86_64-w64-mingw32
cmake --build "$ROOT/build-win64" --target QVDelayZT_VST QVDelayZT_VST3 vst2probe vst3host versioninfo
configure build-win32 i686-w64-mingw32
cmake --build "$ROOT/build-win32" --target QVDelayZT_VST vst2probe

for plugin in "build-win64/QVDelayZT_artefacts/Release/VST/QV-Delay ZT.dll" \
    "build-win64/QVDelayZT_artefacts/Release/VST3/QV-Delay ZT.vst3" \
    "build-win32/QVDelayZT_artefacts/Release/VST/QV-Delay ZT.dll"; do
    echo "Built: $plugin"
done
