#!/usr/bin/env python3
"""The WAV side of the Ardour test: writes the click signal and checks the exports.

  wavcheck.py clicks OUT.wav                 the renderer's input: LEAD frames of silence, then
                                             the generator's clicks
  wavcheck.py complete FILE.wav              exit 0 if FILE is a whole export (header and data)
  wavcheck.py plain EXPORT RENDER            echoes at 0.35 s, bit identity with the renderer
  wavcheck.py same A B                       two exports are the same samples
  wavcheck.py synced EXPORT RENDER           eighth note at 90 BPM, the mix lane's step at 0.9 s
Prints one line per check; exits 1 if any failed.
"""
import array
import struct
import sys

RATE = 48000
LENGTH = 96000
# Positions and values of the clicks; tests/daw/qv_clicks.lua writes the same.
CLICKS = ((0, 1.0), (72000, -0.5))
MIX_STEP = 43200  # where session.lua's mix lane goes from 1 to 0
BLOCK = 256
# The engine's anti-denormal offsets leave a DC of about 1e-13 that circulates through the
# feedback; it settles to a fixed point, bit for bit, within 10 s of silence. Ardour's plug-in
# has run for some time before an export, so session.lua first runs it through 12 s of silence
# (a warm-up export), and the renderer gets 10 s of silence before the clicks.
LEAD = 480000
# Echoes are far above the settled DC.
AUDIBLE = 1e-6

failures = 0


def check(ok, what):
    global failures
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures += 1


def read(path):
    """(rate, [left, right]) of a 32-bit float stereo WAV."""
    data = open(path, 'rb').read()
    if data[:4] != b'RIFF' or data[8:12] != b'WAVE':
        raise ValueError(path + ': not a WAV file')
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack('<I', data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b'fmt ':
            fmt = struct.unpack('<HHIIHH', body[:16])
        elif cid == b'data':
            if len(body) != size:
                raise ValueError(path + ': data chunk cut short')
            samples = array.array('f')
            samples.frombytes(body)
        pos += 8 + size + (size & 1)
    if fmt is None or samples is None:
        raise ValueError(path + ': no fmt or data chunk')
    tag, channels, rate, _, _, bits = fmt
    if tag not in (3, 0xFFFE) or bits != 32 or channels != 2:
        raise ValueError(path + ': not 32-bit float stereo: %r' % (fmt,))
    return rate, [samples[0::2], samples[1::2]]


def write(path, left, right):
    frames = array.array('f', [0.0] * (2 * len(left)))
    frames[0::2] = left
    frames[1::2] = right
    body = frames.tobytes()
    header = struct.pack('<4sI4s4sIHHIIHH4sI', b'RIFF', 36 + len(body), b'WAVE', b'fmt ', 16, 3, 2,
                         RATE, RATE * 8, 8, 32, b'data', len(body))
    with open(path, 'wb') as f:
        f.write(header + body)


def audible(channel, start=0, end=None):
    end = len(channel) if end is None else end
    return [i for i in range(start, end) if abs(channel[i]) > AUDIBLE]


def onsets(channel, start=0, end=None):
    """Where each audible stretch begins (an echo is smeared over a few frames by the filter)."""
    hits = audible(channel, start, end)
    return [i for n, i in enumerate(hits) if n == 0 or hits[n - 1] != i - 1]


def peak(channel, at):
    return max(abs(x) for x in channel[at:at + 64])


def first_difference(a, b, end):
    return next((i for i in range(end) if a[i] != b[i] and not (a[i] != a[i] and b[i] != b[i])), None)


def loaded(path, lead=0):
    rate, ch = read(path)
    check(rate == RATE and len(ch[0]) == lead + LENGTH,
          '%s: %d Hz, %d frames (want %d Hz, %d)' % (path.split('/')[-1], rate, len(ch[0]), RATE, lead + LENGTH))
    return [c[lead:] for c in ch]


def identical(out, ref, end, what):
    for c, name in enumerate(('left', 'right')):
        d = first_difference(out[c], ref[c], end)
        check(d is None, '%s, %s: bit-identical to the renderer over frames 0..%d%s' % (
            what, name, end - 1, '' if d is None else ' (first difference at %d: %r vs %r)' % (
                d, out[c][d], ref[c][d])))


def main():
    cmd, args = sys.argv[1], sys.argv[2:]
    if cmd == 'clicks':
        left = array.array('f', [0.0] * (LEAD + LENGTH))
        for pos, value in CLICKS:
            left[LEAD + pos] = value
        write(args[0], left, array.array('f', left))
        return 0
    if cmd == 'complete':
        try:
            _, ch = read(args[0])
            return 0 if len(ch[0]) == LENGTH else 1
        except (OSError, ValueError):
            return 1
    if cmd == 'same':
        a, b = loaded(args[0]), loaded(args[1])
        for c, name in enumerate(('left', 'right')):
            d = first_difference(a[c], b[c], LENGTH)
            check(d is None, '%s: %s equals %s%s' % (name, args[1].split('/')[-1], args[0].split('/')[-1],
                                                      '' if d is None else ' (differs from frame %d)' % d))
    elif cmd == 'plain':
        # fDelayLeft 0.35, fFeedbackLeft 0.5, fMixLeft 1: on the left only the echoes, the first at
        # 0.35 s × 48000 = 16800 frames after each click, each next one half as loud; the right side
        # (no delay, mix 0.5) passes the clicks at their own places.
        out, ref = loaded(args[0]), loaded(args[1], LEAD)
        hits = onsets(out[0], 0, 72000)
        print('     left: echoes of the first click begin at frames %s' % hits)
        # The filter in the loop delays each further echo's onset by a frame.
        check(hits == [16800, 33601, 50402, 67203], 'echoes from 16800 = 0.35 s × 48000 on, one every 16800 '
              'frames, no dry click')
        check(onsets(out[1]) == [0, 72000], 'the right side passes the clicks at 0 and 72000')
        ratio = peak(out[0], 33600) / peak(out[0], 16800)
        check(abs(ratio - 0.5) < 0.05, 'second echo half as loud as the first (%.4f)' % ratio)
        identical(out, ref, LENGTH, 'plain')
    elif cmd == 'synced':
        # Sync on, fDelayLeft 0.5: an eighth note, 60/90/2 s = 16000 frames at 90 BPM. The lane steps
        # the left mix from 1 to 0 at 0.9 s: the echo at 32000 is heard, the one at 48000 is not, and
        # the second click comes through dry.
        out, ref = loaded(args[0]), loaded(args[1], LEAD)
        hits = onsets(out[0])
        print('     left: audible from frames %s' % hits)
        check(hits == [16000, 32001, 72000], 'synced echoes at 16000 and 32000 frames (eighth note at 90 BPM), '
              'none after the mix step at %d, then the second click' % MIX_STEP)
        check(audible(out[0], 72000, LENGTH) == [72000] and out[0][72000] < 0.0,
              'the second click comes through dry (one frame, unfiltered) and alone')
        # Before the step every frame is the renderer's; the step itself lands on a host block.
        identical(out, ref, MIX_STEP - BLOCK, 'synced before the mix step')
        d = first_difference(out[0], ref[0], LENGTH)
        check(d is not None and abs(d - MIX_STEP) <= BLOCK,
              'the left side leaves the renderer\'s (mix 1 throughout) at frame %s, within a block of the step' % d)
    else:
        print('unknown command ' + cmd)
        return 2
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
