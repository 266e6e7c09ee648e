#!/usr/bin/env bash
# Runs a Windows program under wine64 in a fresh prefix of its own, removed afterwards.
# Usage: with-wine.sh PROGRAM.exe [ARGS...]; exits with the program's status.
set -uo pipefail

wine="$(command -v wine64 || echo /usr/lib/wine/wine64)"
wineserver="$(command -v wineserver || echo /usr/lib/wine/wineserver)"

WINEPREFIX="$(mktemp -d)"
export WINEPREFIX WINEDEBUG=-all
# No .NET or HTML engine: nothing here needs them, and wine would offer to download them.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    "$wineserver" -k 2>/dev/null
    rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

# Setting up the prefix prints notes (on its 32-bit part, among others); shown only when it fails.
if ! log="$("$wine" wineboot --init 2>&1)"; then
    echo "with-wine: creating the prefix failed" >&2
    echo "$log" >&2
    exit 1
fi

"$wine" "$@"
