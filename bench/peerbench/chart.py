"""Draws the CPU time per frame by block size from bench/compare-peers.sh's measurements.

    /usr/bin/python3 chart.py MEASUREMENTS.tsv OUT.png

MEASUREMENTS.tsv has one line per plug-in and block size: name, group (ours, host or peer),
host program (peerbench or vst2bench), block size, median ns per stereo frame.
"""

import csv
import sys
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402 (the back end is chosen first)
from matplotlib.ticker import FormatStrFormatter  # noqa: E402

# Ours in strong colours, a colour per setting shared by both formats (LV2 solid, VST 2.4
# dashed); the hosts alone in grey; the peers thin, in a palette of their own.
OURS = ["#1f4e9e", "#c0392b"]
PEERS = plt.get_cmap("Dark2").colors[:7] + ("#17becf", "black", "#bcbd22")  # none in grey or in our red and blue
DASHED = {"peerbench": "-", "vst2bench": "--"}
TICKS = (0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500)


def read(path):
    series = defaultdict(list)
    kinds = {}
    with open(path, newline="") as f:
        for name, group, host, block, ns in csv.reader(f, delimiter="\t"):
            series[name].append((int(block), float(ns)))
            kinds[name] = (group, host)
    return series, kinds


def styles(kinds):
    seen = defaultdict(int)
    result = {}
    for name, (group, host) in kinds.items():
        index = seen[group, host]
        seen[group, host] += 1
        if group == "ours":
            result[name] = dict(color=OURS[index % len(OURS)], linestyle=DASHED[host], linewidth=2.4, marker="o")
        elif group == "host":
            result[name] = dict(color="0.5", linestyle=":", linewidth=1.4, marker="x" if host == "peerbench" else "+")
        else:
            result[name] = dict(color=PEERS[index % len(PEERS)], linewidth=1.0, marker="s", markersize=4)
    return result


def main(source, target):
    series, kinds = read(source)
    style = styles(kinds)
    fig, ax = plt.subplots(figsize=(9.5, 5.8), dpi=100)
    for name, points in series.items():
        points.sort()
        ax.plot([b for b, _ in points], [ns for _, ns in points], label=name, **style[name])
    blocks = sorted({b for points in series.values() for b, _ in points})
    values = [ns for points in series.values() for _, ns in points]
    ax.set_xscale("log", base=2)
    ax.set_xticks(blocks, [str(b) for b in blocks])
    ax.minorticks_off()
    ax.set_yscale("log")
    ax.set_yticks([t for t in TICKS if min(values) / 2 <= t <= max(values) * 2])
    ax.yaxis.set_major_formatter(FormatStrFormatter("%g"))
    ax.set_xlabel("block size (frames)")
    ax.set_ylabel("CPU time per stereo frame (ns, median)")
    ax.set_title("CPU time per frame by block size, 48 kHz")
    ax.grid(True, which="major", alpha=0.3)
    ax.legend(fontsize=8, loc="center left", bbox_to_anchor=(1.01, 0.5))
    fig.tight_layout()
    fig.savefig(target)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
