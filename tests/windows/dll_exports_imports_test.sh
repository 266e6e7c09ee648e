#!/usr/bin/env bash
# Reads a Windows DLL's headers with mingw-w64's objdump: it is built for the objdump's target,
# exports the given names as ordinals 1, 2, ... and nothing else, and imports from Windows' own
# DLLs only (no runtime DLLs of mingw's).
# Usage: dll_exports_imports_test.sh TARGET-objdump FILE.dll EXPORT...
set -uo pipefail
objdump="$1" dll="$2"
shift 2

# What the plug-in and its static runtimes may import: Windows itself.
system_dlls=(advapi32.dll comdlg32.dll dxgi.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll
    rpcrt4.dll shell32.dll shlwapi.dll user32.dll version.dll wininet.dll winmm.dll ws2_32.dll wsock32.dll)

passed=0 failed=0
check() { # CONDITION-STATUS DESCRIPTION
    if [ "$1" -eq 0 ]; then
        echo "ok   $2"
        passed=$((passed + 1))
    else
        echo "FAIL $2"
        failed=$((failed + 1))
    fi
}

if ! headers="$("$objdump" -p "$dll")"; then
    echo "0 passed, 1 failed"
    exit 1
fi

case "$objdump" in
    x86_64-*) format=pei-x86-64 ;;
    *) format=pei-i386 ;;
esac
grep -q "file format $format\$" <<<"$headers"
check $? "the file is a $format image"

expected="$(printf '%s\n' "$@" | awk '{ print NR, $0 }')"
exports="$(awk '
    /^Export Address Table -- Ordinal Base/ { base = $NF }
    /^\[Ordinal\/Name Pointer\] Table/ { names = 1; next }
    names && /^$/ { names = 0 }
    names { match($0, /\[ *[0-9]+\]/); print substr($0, RSTART + 1, RLENGTH - 2) + base, $NF }' <<<"$headers" | sort -n)"
[ "$exports" = "$expected" ]
check $? "exports by ordinal: $(echo $expected) (got: $(echo $exports))"

imports="$(sed -n 's/^\tDLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort)"
foreign=""
for name in $imports; do
    [[ " ${system_dlls[*]} " == *" $name "* ]] || foreign+=" $name"
done
[ -n "$imports" ] && [ -z "$foreign" ]
check $? "imports only Windows' own DLLs ($(echo $imports))${foreign:+; not:$foreign}"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
