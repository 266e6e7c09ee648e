#!/usr/bin/env bash
# Settings made before a render starts apply from its first block, and nothing after the first
# two blocks changed for it. A host that renders offline in large blocks (Audacity: 8192 frames)
# used to lose the echoes due in the first block to the engine update's lags.
#   first_block_test.sh QVRENDER FIXTURE
# FIXTURE holds the SHA-256 of a render's samples from its third block on, as the renderer made
# them before the change (the scene is below); the render must still give those bits.
set -u
RENDER="$1" FIXTURE="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
BLOCK=8192
passed=0 failed=0
check() { # description command...
    local what="$1"; shift
    if "$@"; then passed=$((passed + 1)); echo "ok   $what"; else failed=$((failed + 1)); echo "FAIL $what"; fi
}

# Clicks, after two silent blocks or in the first one.
python3 - "$WORK" "$BLOCK" <<'PY'
import struct, sys
work, block = sys.argv[1], int(sys.argv[2])
def write(name, frames, clicks):
    data = bytearray(frames * 2 * 4)
    for at in clicks:
        struct.pack_into('<ff', data, at * 8, 1.0, -0.5)
    header = struct.pack('<4sI4s4sIHHIIHH4sI', b'RIFF', 36 + len(data), b'WAVE', b'fmt ', 16, 3, 2, 48000,
                         48000 * 8, 8, 32, b'data', len(data))
    open(f'{work}/{name}.wav', 'wb').write(header + data)
write('late', 12 * block, [2 * block + 100 + 4000 * i for i in range(20)])
write('early', 2 * block, [100])
PY

samples() { # WAV -> its float samples from frame $2 on, as bytes on stdout
    python3 -c '
import sys
d = open(sys.argv[1], "rb").read()
p = d.index(b"data") + 8
sys.stdout.buffer.write(d[p + int(sys.argv[2]) * 8:])' "$1" "$2"
}

# Synced, dotted, ping-pong, unequal filters, at a tempo other than the default: every setting
# the update applies late, and the tempo the renderer's play head reports with the first block.
"$RENDER" --in "$WORK/late.wav" --out "$WORK/late-out.wav" --rate 48000 --block $BLOCK --tempo 96 \
    fDelaySyncButton=1 fDelayDotButton=1 fPingPongModeButton=1 fDelayLeft=0.5 fDelayRight=0.7 \
    fFeedbackLeft=0.5 fFeedbackRight=0.4 fFilterHPButton=1 fFilterLPButton=0 fFilterFreqLeft=0.3 \
    fMixLeft=1 fMixRight=0.7 >/dev/null || echo "render failed"
expected="$(grep -o '^[0-9a-f]\{64\}' "$FIXTURE")"
actual="$(samples "$WORK/late-out.wav" $((2 * BLOCK)) | sha256sum | cut -c1-64)"
check "from the third block on, the render is bit for bit what it was" test "$actual" = "$expected"

# A sixteenth at 120 BPM is 6000 frames: the click's echo is due inside the first block.
"$RENDER" --in "$WORK/early.wav" --out "$WORK/early-out.wav" --rate 48000 --block $BLOCK --tempo 120 \
    fDelaySyncButton=1 fDelayLeft=0.4 fMixLeft=1 fMixRight=1 fFilterOnButton=0 fFilterOnButtonB=0 \
    >/dev/null || echo "render failed"
check "a synced echo due in the first block arrives there, at frame 6100" python3 -c '
import struct, sys
d = open(sys.argv[1], "rb").read()
p = d.index(b"data") + 8
left = [struct.unpack_from("<f", d, p + 8 * i)[0] for i in range(8192)]
loud = [i for i, v in enumerate(left) if abs(v) > 0.5]
print("     loud frames of the first block:", loud)
sys.exit(loud != [6100])' "$WORK/early-out.wav"

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
