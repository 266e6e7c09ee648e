"""Writes docs/presets.md: for each factory preset its name, description, settings in words and a
picture of what it does to a click (both channels' envelopes over 2.5 s at 120 BPM), rendered by
qvrender from the preset's program file and drawn as PNG here.

    presets_doc.py QVRENDER PRESET_DIR TABLE.md DOCS_DIR
"""
import os
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

import numpy as np

RATE = 48000
SECONDS = 2.5
WIDTH, LANE, GAP = 500, 40, 6
FLOOR_DB = -60.0
BACKGROUND, GRID, LEFT, RIGHT = (29, 32, 35), (61, 66, 71), (224, 120, 47), (150, 190, 230)


def png(path, pixels):
    height, width, _ = pixels.shape
    raw = b"".join(b"\x00" + pixels[y].astype(np.uint8).tobytes() for y in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def render(qvrender, program, work):
    click = os.path.join(work, "click.wav")
    data = np.zeros((int(RATE * SECONDS), 2), dtype=np.int16)
    data[int(0.05 * RATE), :] = 23000
    with wave.open(click, "wb") as w:
        w.setnchannels(2), w.setsampwidth(2), w.setframerate(RATE), w.writeframes(data.tobytes())
    out = os.path.join(work, "out.wav")
    subprocess.run([qvrender, "--in", click, "--out", out, "--tempo", "120", "--load-program", program],
                   check=True, stdout=subprocess.DEVNULL)
    raw = open(out, "rb").read()
    pos = 12
    while raw[pos:pos + 4] != b"data":
        pos += 8 + int.from_bytes(raw[pos + 4:pos + 8], "little")
    size = int.from_bytes(raw[pos + 4:pos + 8], "little")
    return np.frombuffer(raw[pos + 8:pos + 8 + size], dtype="<f4").reshape(-1, 2)


def picture(y, path):
    """Each channel's peak level per column, in dB above -60, as bars in its own lane."""
    pixels = np.zeros((2 * LANE + GAP, WIDTH, 3))
    pixels[:] = BACKGROUND
    per_column = len(y) // WIDTH
    for c, colour in ((0, LEFT), (1, RIGHT)):
        top = c * (LANE + GAP)
        pixels[top + LANE - 1, :] = GRID
        for x in range(0, WIDTH, WIDTH // 10):  # a line every quarter second
            pixels[top:top + LANE, x] = GRID
        levels = np.abs(y[:per_column * WIDTH, c]).reshape(WIDTH, per_column).max(axis=1)
        db = 20 * np.log10(np.maximum(levels, 1e-9))
        heights = np.clip((db - FLOOR_DB) / -FLOOR_DB, 0, 1) * (LANE - 2)
        for x, h in enumerate(heights):
            if h >= 1:
                pixels[top + LANE - 1 - int(h):top + LANE - 1, x] = colour
    png(path, pixels)


def words(header, cells):
    """The cells that differ from the defaults, left and right merged where they agree."""
    values = dict(zip(header, cells))
    parts = []
    if values.get("input"):
        parts.append(f"{values['input']} input only")
    if values.get("ping-pong"):
        parts.append("ping-pong")
    for label, key in (("time", "time"), ("pre-delay", "pre"), ("feedback", "feedback"), ("pan", "pan"),
                       ("filter", "filter"), ("resonance", "res"), ("mix", "mix"), ("output", "out")):
        left, right = values.get(key + " L", ""), values.get(key + " R", "")
        if not left and not right:
            continue
        if key == "time":
            note = lambda t: t.replace(".", " dotted").replace("T", " triplet") if t.startswith("1/") else t
            left, right = note(left), note(right)
        parts.append(f"{label} {left}" if left == right else f"{label} {left or 'default'} left, {right or 'default'} right")
    return ", ".join(parts)


def main():
    qvrender, preset_dir, table, docs = sys.argv[1:5]
    rows = [l.strip() for l in open(table, encoding="utf-8") if l.strip().startswith("|") and "|---" not in l]
    split = lambda l: [c.strip() for c in l.strip("|").split("|")]
    header = split(rows[0])
    os.makedirs(os.path.join(docs, "presets"), exist_ok=True)
    lines = ["# Factory presets", "",
             "Each picture shows what the preset does to one click (at the left edge) in the left (orange)",
             "and right (blue) output over 2.5 seconds at 120 BPM, as peak level from -60 dB up; the grid",
             "lines are a quarter second apart. Drawn by `tools/presets/presets_doc.py` from `qvrender`",
             "renders of the presets' program files; the presets themselves are the table in",
             "`assets/presets/factory-presets.md`.", ""]
    with tempfile.TemporaryDirectory() as work:
        for row in rows[1:]:
            cells = split(row)
            name, description = cells[0], cells[1]
            slug = name.lower().replace(" ", "-")
            picture(render(qvrender, os.path.join(preset_dir, name + ".qvp"), work),
                    os.path.join(docs, "presets", slug + ".png"))
            lines += [f"## {name}", "", description + ".", "", words(header, cells) + ".", "",
                      f"![{name}](presets/{slug}.png)", ""]
    with open(os.path.join(docs, "presets.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    print(f"wrote {os.path.join(docs, 'presets.md')} and {len(rows) - 1} pictures")


if __name__ == "__main__":
    sys.exit(main())
