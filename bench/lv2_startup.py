"""What our LV2 bundles add to an LV2 host's start: lilv's lv2ls over this machine's other
bundles, with and without ours, interleaved, median of the runs (20 by default).

    lv2_startup.py BUNDLE... [--runs N]
BUNDLE: our bundles, e.g. the plug-in's and the presets' from a build tree.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time


def main():
    args = sys.argv[1:]
    runs = 20
    if "--runs" in args:
        at = args.index("--runs")
        runs = int(args[at + 1])
        del args[at:at + 2]
    ours = [os.path.abspath(b) for b in args]
    names = {os.path.basename(b) for b in ours}
    with tempfile.TemporaryDirectory() as without, tempfile.TemporaryDirectory() as with_ours:
        for folder in ("/usr/lib/lv2", "/usr/local/lib/lv2"):
            for bundle in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
                if bundle not in names:
                    for d in (without, with_ours):
                        os.symlink(os.path.join(folder, bundle), os.path.join(d, bundle))
        for b in ours:
            os.symlink(b, os.path.join(with_ours, os.path.basename(b)))
        others = len(os.listdir(without))
        times = {without: [], with_ours: []}
        for _ in range(runs):
            for path in (without, with_ours):
                start = time.perf_counter()
                subprocess.run(["lv2ls"], env=dict(os.environ, LV2_PATH=path), check=True, stdout=subprocess.DEVNULL)
                times[path].append(time.perf_counter() - start)
        a, b = statistics.median(times[without]) * 1000, statistics.median(times[with_ours]) * 1000
        print(f"lv2ls over {others} other bundles: {a:.1f} ms; with ours ({len(ours)}): {b:.1f} ms; "
              f"ours add {b - a:.1f} ms (medians of {runs})")


if __name__ == "__main__":
    sys.exit(main())
