#!/usr/bin/env bash
# Runs a 32-bit Windows program under wine's 32-bit part in qemu-i386, in a fresh 32-bit prefix of
# its own, removed afterwards.
# Usage: with-wine32.sh [--desktop] PROGRAM.exe [ARGS...]; exits with the program's status.
#   --desktop: also wine's desktop process, which windows on a display need (also in qemu); for
#              running the editor by hand: qemu-i386 crashes in about half of such runs
#
# qemu runs wine's preloader, which reserves the address ranges wine needs before anything else is
# mapped (wine alone fails in qemu to map the shared user data), and WINELOADERNOEXEC keeps wine
# from re-executing itself outside qemu. The processes wine starts itself would run outside qemu,
# which kernels without 32-bit support cannot do: they are kept from running (so no wineboot and
# no registry set-up), but for the desktop, which --desktop starts in a qemu of its own.
set -uo pipefail

desktop=0
if [ "${1:-}" = "--desktop" ]; then
    desktop=1
    shift
fi

qemu="$(command -v qemu-i386 || true)"
loader=/usr/lib/wine/wine
preloader=/usr/lib/wine/wine-preloader
modules=/usr/lib/i386-linux-gnu/wine/i386-windows
wineserver=/usr/lib/wine/wineserver
for file in "$qemu" "$preloader" "$loader" "$modules/kernel32.dll" "$wineserver"; do
    if [ ! -e "$file" ]; then
        echo "with-wine32: ${file:-qemu-i386} is missing (scripts/build-windows.sh installs it)" >&2
        exit 1
    fi
done

WINEPREFIX="$(mktemp -d)"
# A 64-bit wineserver would otherwise make the new prefix a 64-bit one.
export WINEPREFIX WINEARCH=win32 WINELOADERNOEXEC=1 WINEDEBUG="${WINEDEBUG:--all}"
disabled=wineboot.exe,explorer.exe,winedbg.exe
cleanup() {
    "$wineserver" -k 2>/dev/null
    rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# What wineboot would install: the modules wine looks for in system32.
system32="$WINEPREFIX/drive_c/windows/system32"
mkdir -p "$system32"
ln -s "$modules"/* "$system32/"

if [ "$desktop" = 1 ]; then
    disabled=wineboot.exe,winedbg.exe
    # wine starts a process as WINELOADER's preloader (WINELOADER-preloader WINELOADER ARGS...):
    # this one is qemu on the real pair.
    bin="$WINEPREFIX/bin"
    mkdir "$bin"
    ln -s "$loader" "$bin/wine"
    printf '#!/bin/sh\nshift\nexec "%s" "%s" "%s" "$@"\n' "$qemu" "$preloader" "$loader" >"$bin/wine-preloader"
    chmod +x "$bin/wine-preloader"
    # Without a 32-bit libGL, wined3d finds no adapter unless told to do without 3D, and JUCE's
    # display code needs one from DXGI.
    export WINELOADER="$bin/wine" WINE_D3D_CONFIG=renderer=no3d
fi
export WINEDLLOVERRIDES="mscoree,mshtml=;$disabled=d"

"$qemu" "$preloader" "$loader" "$@"
