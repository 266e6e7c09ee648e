#!/usr/bin/env python3
"""The WAV side of the host tests (jalv and Qtractor): clicks for qvrender, echo positions, and
how far a host's recording is from qvrender's render.

  wav_tools.py clicks OUT.wav FRAMES POS...          stereo 32-bit float: 1.0 at each POS
  wav_tools.py onsets FILE.wav CHANNEL [FROM]        frames, from FROM on, where the channel becomes
                                                    audible after a silence of at least 1000 frames
  wav_tools.py same HOST.wav H0 REF.wav R0 CHANNELS LENGTH [TOLERANCE]
                                                    compares LENGTH frames of HOST's channels
                                                    (e.g. 0,1) from H0 with REF's first two from R0:
                                                    prints "identical" or the largest difference and
                                                    where; exit 1 unless identical (or, given a
                                                    TOLERANCE, unless every difference is below it)
"""
import array
import struct
import sys

AUDIBLE = 1e-4  # far above the engine's anti-denormal DC (about 1e-13), far below an echo
GAP = 1000


def read(path):
    data = open(path, 'rb').read()
    if data[:4] != b'RIFF' or data[8:12] != b'WAVE':
        raise SystemExit(path + ': not a WAV file')
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack('<I', data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if cid == b'fmt ':
            fmt = struct.unpack('<HHIIHH', body[:16])
        elif cid == b'data':
            samples = array.array('f')
            samples.frombytes(body[:len(body) // 4 * 4])
        pos += 8 + size + (size & 1)
    if fmt is None or samples is None or fmt[0] not in (3, 0xFFFE) or fmt[5] != 32:
        raise SystemExit('%s: not 32-bit float (%r)' % (path, fmt))
    channels = fmt[1]
    return [samples[c::channels] for c in range(channels)]


def write(path, channels):
    frames = array.array('f', [0.0] * (len(channels) * len(channels[0])))
    for c, samples in enumerate(channels):
        frames[c::len(channels)] = samples
    body = frames.tobytes()
    n = len(channels)
    header = struct.pack('<4sI4s4sIHHIIHH4sI', b'RIFF', 36 + len(body), b'WAVE', b'fmt ', 16, 3, n,
                         48000, 48000 * 4 * n, 4 * n, 32, b'data', len(body))
    with open(path, 'wb') as f:
        f.write(header + body)


def onsets(samples, start):
    found, quiet = [], GAP
    for i in range(start, len(samples)):
        if abs(samples[i]) > AUDIBLE:
            if quiet >= GAP:
                found.append(i)
            quiet = 0
        else:
            quiet += 1
    return found


def main(argv):
    cmd = argv[1]
    if cmd == 'clicks':
        click = array.array('f', [0.0] * int(argv[3]))
        for pos in argv[4:]:
            click[int(pos)] = 1.0
        write(argv[2], [click, click])
    elif cmd == 'onsets':
        samples = read(argv[2])[int(argv[3])]
        print(' '.join(map(str, onsets(samples, int(argv[4]) if len(argv) > 4 else 0))))
    elif cmd == 'same':
        host, h0 = read(argv[2]), int(argv[3])
        ref, r0 = read(argv[4]), int(argv[5])
        channels, length = [int(c) for c in argv[6].split(',')], int(argv[7])
        tolerance = float(argv[8]) if len(argv) > 8 else None
        worst = (0.0, None, None)
        for r, h in enumerate(channels):
            a, b = host[h][h0:h0 + length], ref[r][r0:r0 + length]
            if len(a) != length or len(b) != length:
                print('too short: %d and %d of %d frames' % (len(a), len(b), length))
                return 1
            for i in range(length):
                if a[i] != b[i] and abs(a[i] - b[i]) >= worst[0]:
                    worst = (abs(a[i] - b[i]), h, i)
        if worst[1] is None:
            print('identical')
            return 0
        print('largest difference %.3g in channel %d at frame %d' % worst)
        return 0 if tolerance is not None and worst[0] < tolerance else 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
