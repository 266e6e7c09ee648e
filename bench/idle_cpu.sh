#!/usr/bin/env bash
# What a loaded plug-in costs while nothing happens: N jalv processes (console, no editor) on
# JACK's dummy backend, each with the LV2 plug-in, and the CPU time and wake-ups of each thread
# over a window, from /proc, in % of one core.
#   idle_cpu.sh LV2_BUNDLE_DIR [PROCESSES [SECONDS]]   (defaults 1 and 60)
# LV2_BUNDLE_DIR holds "QV-Delay ZT.lv2" (build/QVDelayZT_artefacts/Release/LV2 in a build).
set -euo pipefail
BUNDLES="$(cd "$1" && pwd)"
PROCESSES="${2:-1}"
SECONDS_IDLE="${3:-60}"
URI="https://quorvane.example.com/plugins/qv-delay-zt"
WORK="$(mktemp -d)"
export JACK_DEFAULT_SERVER="qvidle$$" JACK_NO_AUDIO_RESERVATION=1
pids=()
cleanup() {
    kill "${pids[@]}" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

jackd -S -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$WORK/jackd.log" 2>&1 &
pids+=($!)
sleep 2
# Console jalv reads commands from its input; a pipe held open that never speaks keeps it running.
mkfifo "$WORK/console"
exec 7<>"$WORK/console"
for i in $(seq "$PROCESSES"); do
    LV2_PATH="$BUNDLES" jalv -n "qvidle$i" "$URI" <"$WORK/console" >"$WORK/jalv$i.log" 2>&1 &
    pids+=($!)
done
sleep 5
jalvs=($(pgrep -f "jalv -n qvidle" || true))
[ ${#jalvs[@]} -eq "$PROCESSES" ] || { echo "only ${#jalvs[@]} of $PROCESSES jalv processes run"; exit 1; }

# Per thread, in the order the threads were made: "pid tid ticks wake-ups". The threads carry no
# names of their own (all read "jalv"); JUCE's message thread is the one that wakes about a
# thousand times a second when it polls.
snapshot() {
    for pid in "${jalvs[@]}"; do
        for task in /proc/"$pid"/task/*; do
            # utime and stime are fields 14 and 15 of stat (the name, field 2, has no spaces here).
            echo "$pid ${task##*/} $(awk '{ print $14 + $15 }' "$task/stat" 2>/dev/null || echo 0)" \
                "$(awk '/ctxt_switches/ { n += $2 } END { print n + 0 }' "$task/status" 2>/dev/null || echo 0)"
        done
    done
}
snapshot >"$WORK/before"
sleep "$SECONDS_IDLE"
snapshot >"$WORK/after"

python3 - "$WORK/before" "$WORK/after" "$SECONDS_IDLE" "$(getconf CLK_TCK)" <<'EOF'
import sys
from collections import defaultdict
def load(path):
    d = {}
    for line in open(path):
        pid, tid, t, w = line.split()
        d[(int(pid), int(tid))] = (int(t), int(w))
    return d
before, after = load(sys.argv[1]), load(sys.argv[2])
seconds, tck = float(sys.argv[3]), float(sys.argv[4])
rows = defaultdict(list)
totals = defaultdict(float)
for pid in sorted({p for p, _ in after}):
    tids = sorted(t for p, t in after if p == pid)
    for i, tid in enumerate(tids):
        t0, w0 = before.get((pid, tid), (0, 0))
        t1, w1 = after[(pid, tid)]
        cpu = (t1 - t0) / tck / seconds * 100
        rows[i].append((cpu, (w1 - w0) / seconds))
        totals[pid] += cpu
n = len(totals)
print(f"{n} jalv process(es), {seconds:.0f} s idle, per process (mean):")
print(f"  thread  % of a core  wake-ups/s")
for i, values in sorted(rows.items()):
    print(f"  {i + 1:>6}  {sum(v[0] for v in values) / len(values):11.3f}  {sum(v[1] for v in values) / len(values):10.1f}")
print(f"  whole   {sum(totals.values()) / n:11.3f}")
EOF
