#!/usr/bin/env bash
# End-to-end check of the command-line renderer: a real file in, a float WAV out, and clear errors.
set -u
RENDER="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

expect_error() {
    local pattern="$1"; shift
    local out
    out="$("$RENDER" "$@" 2>&1)"
    local rc=$?
    if [ $rc -eq 0 ]; then fail "expected failure for: $*"; return; fi
    if [ $rc -gt 2 ]; then fail "crash-like exit $rc for: $*"; return; fi
    if ! grep -q -- "$pattern" <<<"$out"; then fail "message '$pattern' missing for: $* (got: $out)"; fi
}

# A short demo render, then the render of that file: float WAV, stereo, same length.
"$RENDER" --demo 0.5 --rate 44100 --out "$WORK/demo.wav" fDelayLeft=0.1 fFeedbackLeft=0.5 >/dev/null || fail "demo render"
"$RENDER" --in "$WORK/demo.wav" --out "$WORK/echo.wav" --block 17 --tempo 90 --timesig 6/8 \
    fDelaySyncButton=1 fDelayLeft=0.5 fPingPongModeButton=1 fMixLeft=1 >/dev/null || fail "file render"

header_check() {
    python3 - "$1" "$2" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read()
assert data[:4] == b'RIFF' and data[8:12] == b'WAVE', 'not a WAV file'
pos, fmt, frames = 12, None, None
while pos + 8 <= len(data):
    cid, size = data[pos:pos + 4], struct.unpack('<I', data[pos + 4:pos + 8])[0]
    if cid == b'fmt ':
        fmt = struct.unpack('<HHIIHH', data[pos + 8:pos + 24])
    if cid == b'data':
        frames = size // 8
    pos += 8 + size + (size & 1)
tag, channels, rate, _, _, bits = fmt
assert tag in (3, 0xFFFE) and bits == 32 and channels == 2, fmt
assert rate == 44100, rate
assert frames == int(sys.argv[2]), (frames, sys.argv[2])
PY
}
header_check "$WORK/demo.wav" 22050 || fail "demo WAV header"
header_check "$WORK/echo.wav" 22050 || fail "rendered WAV header"
cmp -s "$WORK/demo.wav" "$WORK/echo.wav" && fail "render changed nothing"

# The same settings give the same bytes.
"$RENDER" --in "$WORK/demo.wav" --out "$WORK/echo2.wav" --block 17 --tempo 90 --timesig 6/8 \
    fDelaySyncButton=1 fDelayLeft=0.5 fPingPongModeButton=1 fMixLeft=1 >/dev/null
cmp -s "$WORK/echo.wav" "$WORK/echo2.wav" || fail "render is not repeatable"

# Presets as files: a saved program and bank give the same render as the settings themselves.
SETTINGS=(fDelayLeft=0.21 fDelayRight=0.13 fFeedbackLeft=0.6 fFilterHPButton=1 fFilterFreqLeft=0.3 fMixRight=0.8)
"$RENDER" --in "$WORK/demo.wav" --out "$WORK/direct.wav" --program 4 --save-program "$WORK/p.qvp" \
    --save-bank "$WORK/b.qvb" "${SETTINGS[@]}" >/dev/null || fail "render with saving"
"$RENDER" --in "$WORK/demo.wav" --out "$WORK/viaprogram.wav" --load-program "$WORK/p.qvp" >/dev/null || fail "program load"
"$RENDER" --in "$WORK/demo.wav" --out "$WORK/viabank.wav" --load-bank "$WORK/b.qvb" --program 4 >/dev/null || fail "bank load"
cmp -s "$WORK/direct.wav" "$WORK/viaprogram.wav" || fail "program file does not reproduce the render"
cmp -s "$WORK/direct.wav" "$WORK/viabank.wav" || fail "bank file does not reproduce the render"
"$RENDER" --in "$WORK/demo.wav" --out "$WORK/other.wav" --load-bank "$WORK/b.qvb" --program 5 >/dev/null
cmp -s "$WORK/direct.wav" "$WORK/other.wav" && fail "another program of the bank renders the same"
head -c 4 "$WORK/b.qvb" | grep -q 'VC2!' || fail "bank file lacks the state wrapping"

echo "not audio" >"$WORK/bad.wav"
expect_error "is not a bank file" --demo 0.1 --out "$WORK/x.wav" --load-bank "$WORK/p.qvp"
expect_error "is not a program file" --demo 0.1 --out "$WORK/x.wav" --load-program "$WORK/b.qvb"
expect_error "is not a program file" --demo 0.1 --out "$WORK/x.wav" --load-program "$WORK/bad.wav"
expect_error "cannot read bank file" --demo 0.1 --out "$WORK/x.wav" --load-bank "$WORK/none.qvb"
expect_error "cannot write program file" --demo 0.1 --out "$WORK/x.wav" --save-program "$WORK/no/dir/p.qvp"
expect_error "bad program number" --demo 0.1 --out "$WORK/x.wav" --program 128
expect_error "unknown parameter 'fDelay'" --demo 0.1 --out "$WORK/x.wav" fDelay=0.3
expect_error "bad value 'abc' for fDelayLeft" --demo 0.1 --out "$WORK/x.wav" fDelayLeft=abc
expect_error "bad value 'nan' for fMixLeft" --demo 0.1 --out "$WORK/x.wav" fMixLeft=nan
# Bytes that are not UTF-8 are refused before the framework reads them (it read past them).
expect_error "argument 5 is not valid UTF-8" --demo 0.1 --out "$WORK/x.wav" $'\xff='
expect_error "argument 4 is not valid UTF-8" --demo 0.1 --out "$WORK/"$'\xc3'
expect_error "cannot read WAV file" --in "$WORK/missing.wav" --out "$WORK/x.wav"
expect_error "cannot read WAV file" --in "$WORK/bad.wav" --out "$WORK/x.wav"
# A header's rate beyond what --rate takes would overflow the buffer's length with a tail.
python3 -c 'import struct, sys; d = bytearray(open(sys.argv[1], "rb").read()); i = d.index(b"fmt ") + 12; d[i:i + 4] = struct.pack("<I", 5644809); open(sys.argv[2], "wb").write(d)' \
    "$WORK/demo.wav" "$WORK/fast.wav"
expect_error "has a sample rate of 5644809 Hz" --in "$WORK/fast.wav" --out "$WORK/x.wav" --tail 600
expect_error "cannot write WAV file" --demo 0.1 --out "$WORK/no/such/dir/x.wav"
expect_error "bad sample rate" --demo 0.1 --rate 0 --out "$WORK/x.wav"
expect_error "bad block size" --demo 0.1 --block 0 --out "$WORK/x.wav"
expect_error "bad tempo" --demo 0.1 --tempo fast --out "$WORK/x.wav"
expect_error "bad time signature" --demo 0.1 --timesig 7 --out "$WORK/x.wav"
expect_error "no output file" --demo 0.1
expect_error "unknown option --frobnicate" --frobnicate 1 --out "$WORK/x.wav"
expect_error "missing value after --out" --out
expect_error "unknown option --bogus" --bogus
expect_error "usage: qvrender" --bogus
expect_error "bad value '1e39' for fDelayLeft" --demo 0.1 --out "$WORK/x.wav" fDelayLeft=1e39
expect_error "bad value '-1e39' for fDelayLeft" --demo 0.1 --out "$WORK/x.wav" fDelayLeft=-1e39
"$RENDER" --demo 0.1 --out "$WORK/x.wav" fDelayLeft=3.4e38 >/dev/null || fail "the largest float is refused"

# The parameter list: every parameter once, in index order, with its default.
LIST="$("$RENDER" --list-parameters)" || fail "--list-parameters failed"
[ "$(wc -l <<<"$LIST")" -eq 36 ] || fail "--list-parameters does not print 36 lines"
grep -Eq '^ *0 +fOnButton +1\.00$' <<<"$LIST" || fail "--list-parameters lacks fOnButton"
grep -Eq '^ *12 +fDelayLeft +0\.00$' <<<"$LIST" || fail "--list-parameters lacks fDelayLeft"
grep -Eq '^ *35 +fMix +0\.50$' <<<"$LIST" || fail "--list-parameters lacks fMix"

echo "$((41 - failures)) passed, $failures failed"
[ $failures -eq 0 ]
