"""No factory preset can build up to a level that hurts: each is rendered by qvrender from its
program file on 10 s of pink noise at -18 dBFS RMS on both inputs, once the same noise on both
and once a different noise on each, and its output must stay below full scale. Prints the table
of peaks.

    preset_levels.py QVRENDER PRESET_DIR
"""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

from preset_promises import RATE, read_float_wav

SECONDS = 10
RMS_DBFS = -18.0


def pink(length, seed):
    """Pink noise (power falling 3 dB an octave from 20 Hz) at RMS_DBFS."""
    spectrum = np.fft.rfft(np.random.default_rng(seed).standard_normal(length))
    f = np.fft.rfftfreq(length, 1.0 / RATE)
    spectrum /= np.sqrt(np.maximum(f, 20.0))
    x = np.fft.irfft(spectrum, length)
    return x * (10 ** (RMS_DBFS / 20) / np.sqrt(np.mean(x ** 2)))


def write_wav(path, left, right):
    data = np.round(np.clip(np.stack([left, right], axis=1), -1, 32767 / 32768) * 32768).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def main():
    render, preset_dir = sys.argv[1:3]
    names = sorted(f[:-4] for f in os.listdir(preset_dir) if f.endswith(".qvp"))
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        inputs = {"same": os.path.join(work, "same.wav"), "apart": os.path.join(work, "apart.wav")}
        a, b = pink(SECONDS * RATE, 1), pink(SECONDS * RATE, 2)
        write_wav(inputs["same"], a, a)
        write_wav(inputs["apart"], a, b)
        out = os.path.join(work, "out.wav")
        print(f"{'preset':<26} {'peak, same':>12} {'peak, apart':>12}")
        for name in names:
            peaks = []
            for kind in ("same", "apart"):
                subprocess.run([render, "--in", inputs[kind], "--out", out, "--rate", str(RATE), "--tempo", "120",
                                "--load-program", os.path.join(preset_dir, name + ".qvp")],
                               check=True, stdout=subprocess.DEVNULL)
                peaks.append(float(np.max(np.abs(read_float_wav(out)))))
            bad = max(peaks) >= 1.0
            failed += bad
            print(f"{name:<26} " + " ".join(f"{20 * np.log10(p):9.1f} dB" for p in peaks) + ("  FAIL" if bad else ""))
    print(f"{len(names) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
