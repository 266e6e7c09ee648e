"""The table of investigations/ardour/crash-rate.sh's runs: per configuration, how often Ardour
died and when, with a 95 % Clopper-Pearson interval and a Fisher exact test against the runs with
no plug-in (one-sided: does the plug-in make a death likelier?).
Usage: crash_table.py RUNS.tsv"""
import collections
import csv
import sys

from scipy.stats import binomtest, fisher_exact

CLASSES = ("clean", "after", "before", "hang", "fail")


def read(path):
    with open(path, newline="") as f:
        runs = collections.defaultdict(list)
        for row in csv.DictReader(f, delimiter="\t"):
            runs[row["config"]].append(row)
        return runs


def deaths(rows):
    return sum(r["class"] in ("after", "before", "hang") for r in rows)


def how(rows):
    words = collections.Counter(
        f'{r["signal"]} {r["message"]}'.strip() for r in rows if r["class"] != "clean")
    return "; ".join(f"{n}× {w}" for w, n in words.most_common())


def main(path):
    runs = read(path)
    base = runs.get("none")
    print("| on the track | runs | clean | died after the export | before it | hung | script failed "
          "| died, 95 % interval | p (Fisher, vs none) | median s | how |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    for config, rows in runs.items():
        n, d = len(rows), deaths(rows)
        counts = collections.Counter(r["class"] for r in rows)
        ci = binomtest(d, n).proportion_ci(0.95)
        p = "-"
        if base is not None and config != "none":
            nb, db = len(base), deaths(base)
            p = f"{fisher_exact([[d, n - d], [db, nb - db]], alternative='greater')[1]:.3f}"
        seconds = sorted(float(r["seconds"]) for r in rows)
        print(f"| {config} | {n} | " + " | ".join(str(counts[c]) for c in CLASSES)
              + f" | {d / n:.0%} ({ci.low:.0%}–{ci.high:.0%}) | {p} | {seconds[n // 2]:.1f} | {how(rows)} |")


if __name__ == "__main__":
    main(sys.argv[1])
