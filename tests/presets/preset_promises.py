"""Every factory preset does what its name promises: each is rendered by qvrender from its
program file, with a click at 120 BPM, and the echo times, repeats, colour and placement are
measured from the output.

    preset_promises.py QVRENDER PRESET_DIR
"""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

RATE = 48000
CLICK_AT = 4800  # 0.1 s
LENGTH = 4 * RATE

# Note lengths in seconds at 120 BPM.
Q, E, S, H = 0.5, 0.25, 0.125, 1.0
DOTTED_E, DOTTED_Q, TRIPLET_E = 0.375, 0.75, 0.25 * 2 / 3

# name: (input channels with the click, {output channel: first echo in s}, feedback, checks)
# feedback: the ratio of the second echo to the first (0: a single echo only; None: not checked)
# The repeats follow the first echo at its own distance from the click, but for ping-pong, whose
# left side starts half a period late.
PRESETS = {
    "Slapback": ("LR", {0: 0.100, 1: 0.100}, 0.0, ["darker 8000"]),
    "Rockabilly Slap": ("LR", {0: 0.075, 1: 0.075}, 0.12, ["thinner 150"]),
    "Vocal Doubler": ("LR", {0: 0.018, 1: 0.027}, 0.0, []),
    "Haas Widener": ("L", {0: 0.0, 1: 0.020}, 0.0, ["wet only"]),
    "Mono to Stereo": ("L", {0: 0.012, 1: 0.031}, None, []),
    "Short Room": ("LR", {0: 0.035, 1: 0.047}, 0.30, ["darker 5000"]),
    "Quarter Note Echo": ("LR", {0: Q, 1: Q}, 0.35, []),
    "Eighth Note Echo": ("LR", {0: E, 1: E}, 0.40, ["darker 7000"]),
    "Sixteenth Rhythm": ("LR", {0: S, 1: S}, 0.45, []),
    "Dotted Eighth Ping-Pong": ("LR", {0: DOTTED_E * 1.5, 1: DOTTED_E}, 0.40, []),
    "Eighth Note Ping-Pong": ("LR", {0: E * 1.5, 1: E}, 0.45, []),
    "Triplet Groove": ("LR", {0: TRIPLET_E, 1: TRIPLET_E}, 0.30, []),
    "Dotted Quarter Pad": ("LR", {0: DOTTED_Q, 1: DOTTED_Q}, 0.50, ["darker 4000"]),
    "Half Note Echo": ("LR", {0: H, 1: H}, 0.45, []),
    "Dub Echo": ("LR", {0: DOTTED_Q, 1: DOTTED_Q}, 0.70, ["darker 1500"]),
    "Dark Tape Repeats": ("LR", {0: 0.320, 1: 0.340}, 0.55, ["darker 2200"]),
    "Ambient Wash": ("LR", {0: H, 1: H}, 0.80, ["darker 3000"]),
    "Telephone": ("LR", {0: 0.150, 1: 0.150}, 0.20, ["band 1500"]),
    "Thin Lo-Fi": ("LR", {0: 0.200, 1: 0.200}, 0.35, ["thinner 1000"]),
    "Resonant Low-Pass Echo": ("LR", {0: 0.250, 1: 0.250}, 0.40, ["darker 800"]),
    "Wide Crossed Echo": ("L", {1: 0.250}, 0.40, ["quiet 0 0.250"]),
    "Long Free Echo": ("LR", {0: 0.750, 1: 0.750}, 0.45, []),
    "Metallic Comb": ("LR", {0: 0.005, 1: 0.005}, 0.85, []),
    "Quiet Backing Echo": ("LR", {0: Q, 1: Q}, 0.25, ["dry -6 0.30"]),
    "Right Input Echo": ("R", {0: 0.300, 1: 0.300}, 0.35, []),
    "Pre-Delayed Slap": ("LR", {0: 0.110, 1: 0.140}, 0.0, []),
    "Long Hold": ("LR", {0: Q, 1: Q}, 0.90, ["darker 5000"]),
}


REPEAT_PERIOD = {"Dotted Eighth Ping-Pong": DOTTED_E, "Eighth Note Ping-Pong": E}


def write_click(path, channels):
    data = np.zeros((LENGTH, 2), dtype=np.int16)
    for c, name in enumerate("LR"):
        if name in channels:
            data[CLICK_AT, c] = 23000
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def read_float_wav(path):
    raw = open(path, "rb").read()
    pos = 12
    while pos + 8 <= len(raw):
        cid, size = raw[pos:pos + 4], int.from_bytes(raw[pos + 4:pos + 8], "little")
        if cid == b"data":
            return np.frombuffer(raw[pos + 8:pos + 8 + size], dtype="<f4").reshape(-1, 2).astype(np.float64)
        pos += 8 + size + (size & 1)
    raise ValueError("no data chunk in " + path)


def onset(x, start, level):
    """The first sample at or after start whose magnitude reaches level."""
    above = np.nonzero(np.abs(x[start:]) >= level)[0]
    return start + above[0] if len(above) else None


def peak(x, at, span):
    return np.max(np.abs(x[at:at + span])) if at is not None else 0.0


def spectrum(x, at):
    window = x[at:at + 8192]
    power = np.abs(np.fft.rfft(window, 16384)) ** 2
    return np.fft.rfftfreq(16384, 1.0 / RATE), power


def check_preset(name, render, preset_dir, work):
    inputs, echoes, feedback, checks = PRESETS[name]
    click = os.path.join(work, "click-" + inputs + ".wav")
    if not os.path.exists(click):
        write_click(click, inputs)
    out = os.path.join(work, "out.wav")
    program = os.path.join(preset_dir, name + ".qvp")
    subprocess.run([render, "--in", click, "--out", out, "--rate", str(RATE), "--tempo", "120",
                    "--load-program", program], check=True, stdout=subprocess.DEVNULL)
    y = read_float_wav(out)
    problems = []
    click_level = 23000 / 32768

    for channel, seconds in echoes.items():
        x = y[:, channel]
        expected = CLICK_AT + round(seconds * RATE)
        # The dry click is where the input has it; an echo is sought after it.
        search_from = CLICK_AT + 1 if seconds > 0 else CLICK_AT
        first = onset(x, search_from, 1e-4 * click_level)
        if first is None or abs(first - expected) > 2:
            problems.append(f"channel {channel}: first echo at {first}, expected {expected} ({seconds * 1000:.1f} ms)")
            continue
        period = round(REPEAT_PERIOD.get(name, seconds) * RATE)
        if feedback is not None and period > 0:
            span = max(1, min(period // 2, 2400))
            one = peak(x, first - 1, span)
            two = peak(x, first + period - 1, span)
            ratio = two / one if one > 0 else 0.0
            if feedback == 0.0 and ratio > 0.01:
                problems.append(f"channel {channel}: a second echo at {ratio:.3f} of the first, expected none")
            elif feedback > 0.0 and abs(ratio - feedback) > 0.08 * max(feedback, 0.25):
                problems.append(f"channel {channel}: second echo {ratio:.3f} of the first, expected {feedback}")
        for check in checks:
            kind, *args = check.split()
            if kind in ("darker", "thinner", "band"):
                f, power = spectrum(x, first - 4)
                total = power.sum()
                cutoff = float(args[0])
                if kind == "darker":
                    share = power[f > 2.5 * cutoff].sum() / total
                    if share > 0.10:
                        problems.append(f"channel {channel}: {share:.0%} of the echo above {2.5 * cutoff:.0f} Hz")
                elif kind == "thinner":
                    share = power[f < cutoff / 4].sum() / total
                    if share > 0.05:
                        problems.append(f"channel {channel}: {share:.0%} of the echo below {cutoff / 4:.0f} Hz")
                else:
                    share = power[(f > cutoff / 2) & (f < cutoff * 2)].sum() / total
                    if share < 0.6:
                        problems.append(f"channel {channel}: only {share:.0%} of the echo within an octave of {cutoff:.0f} Hz")
    for check in checks:
        kind, *args = check.split()
        if kind == "quiet":
            channel, seconds = int(args[0]), float(args[1])
            at = CLICK_AT + round(seconds * RATE)
            level = peak(y[:, channel], at - 2, 2400)
            if level > 1e-4:
                problems.append(f"channel {channel} is not quiet at {seconds} s ({level:.5f})")
        elif kind == "dry":
            db, mix = float(args[0]), float(args[1])
            expected = click_level * (1 - mix) * 1.12202 ** db
            got = y[CLICK_AT, 0]
            if abs(got - expected) > 0.002:
                problems.append(f"dry click at {got:.4f}, expected {expected:.4f} ({db} dB)")
        elif kind == "wet":
            # All wet: the left side's delay is 0, and nothing dry reaches the right side.
            if peak(y[:, 0], CLICK_AT, 8) < 0.5 * click_level or peak(y[:, 1], CLICK_AT, 8) > 1e-4:
                problems.append("the left output does not carry the click at once, or the right one does")
    return problems


def main():
    render, preset_dir = sys.argv[1:3]
    files = sorted(f[:-4] for f in os.listdir(preset_dir) if f.endswith(".qvp"))
    failed = 0
    missing = sorted(set(PRESETS) - set(files)) + sorted(set(files) - set(PRESETS))
    if missing:
        print("FAIL presets and checks do not match one to one: " + ", ".join(missing))
        failed += 1
    with tempfile.TemporaryDirectory() as work:
        for name in sorted(set(PRESETS) & set(files)):
            problems = check_preset(name, render, preset_dir, work)
            print(("ok   " if not problems else "FAIL ") + name)
            for p in problems:
                print("     " + p)
            failed += bool(problems)
    total = len(PRESETS) + (1 if missing else 0)
    print(f"{total - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
