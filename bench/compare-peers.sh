#!/usr/bin/env bash
# Measures our LV2 and VST 2.4 plug-ins beside Debian's delay plug-ins (CPU time by block size,
# instructions, memory, instantiation time), writes docs/performance.md with its chart
# docs/performance.png and prints the page.
#
#   bench/compare-peers.sh
#
# Needs the peer plug-ins and the hosts' libraries (scripts/install-deps.sh --bench installs them);
# builds our plug-ins in build/ and the hosts in build-peer/.
# QV_LV2_DIR=/path/to/LV2 and QV_VST2_FILE=/path/to/plugin.so measure those builds instead.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SOURCES="$ROOT/bench/peerbench"
OUT="$ROOT/build-peer"
PLUGINS="$SOURCES/plugins.tsv"
DOC="$ROOT/docs/performance.md"
CHART="$ROOT/docs/performance.png"
REFERENCE=qv_heaviest

OUR_BLOCKS=(32 64 256 1024)
PEER_BLOCKS=(64 256)
BLOCK=256                 # the block size of the comparison, the probe and the memory figures
ROUNDS=25                 # every plug-in at every block size once per round, in turn
FRAMES=480000             # timed per round: 10 s of audio at 48 kHz
WARM_UP=1440000           # 30 s of audio before timing; memory is read after it
CALLGRIND_FRAMES=96000    # valgrind is slow: 2 s of audio after 1 s of warm-up
CALLGRIND_WARM_UP=48000

started=$(date +%s)
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

bash "$ROOT/scripts/install-deps.sh" --check --bench || exit 1

targets=()
[ -z "${QV_LV2_DIR:-}" ] && targets+=(QVDelayZT_LV2)
[ -z "${QV_VST2_FILE:-}" ] && targets+=(QVDelayZT_VST)
if [ ${#targets[@]} -gt 0 ]; then
    bash "$ROOT/scripts/configure.sh"
    cmake --build "$ROOT/build" --target "${targets[@]}"
fi
QV_LV2_DIR=${QV_LV2_DIR:-"$ROOT/build/QVDelayZT_artefacts/Release/LV2"}
QV_VST2_FILE=${QV_VST2_FILE:-"$ROOT/build/QVDelayZT_artefacts/Release/VST/libQV-Delay ZT.so"}

# Private copies of our plug-ins, so that a rebuild during the run cannot change what is measured,
# and a search path without ~/.lv2, where an installed copy would carry the same URI.
rm -rf "$OUT/lv2" "$OUT/vst"
mkdir -p "$OUT/lv2" "$OUT/vst"
cp -r "$QV_LV2_DIR/QV-Delay ZT.lv2" "$OUT/lv2/"
cp "$QV_VST2_FILE" "$OUT/vst/"
export LV2_PATH="$OUT/lv2:/usr/lib/lv2"

gcc -O2 -std=c11 -Wall -Wextra -c "$SOURCES/harness.c" -o "$OUT/harness.o"
# shellcheck disable=SC2046 # pkg-config's flags are meant to split
g++ -O2 -std=c++17 -Wall -Wextra "$SOURCES/peerbench.cpp" "$OUT/harness.o" -o "$OUT/peerbench" \
    $(pkg-config --cflags --libs lilv-0) -ldl
# -Wno-cpp: fst's headers carry #warning notes of their own
gcc -O2 -std=c11 -Wall -Wextra -Wno-cpp -I/usr/include/pluginterfaces -I"$ROOT/tests/vst2" \
    "$SOURCES/vst2bench.c" "$OUT/harness.o" -o "$OUT/vst2bench" -ldl -lm

RUNS="$OUT/peer-runs"
rm -rf "$RUNS"
mkdir -p "$RUNS"

ids=()
declare -A name package setting host plugin arguments
while IFS=$'\t' read -r id n p s h u a; do
    case "$id" in '#'* | '') continue ;; esac
    ids+=("$id")
    name[$id]=$n package[$id]=$p setting[$id]=$s host[$id]=$h plugin[$id]=$u arguments[$id]=${a:-}
done <"$PLUGINS"

is_ours() { [ "${package[$1]}" = - ]; }
is_host_alone() { [[ " ${arguments[$1]} " == *" --skip-run "* ]]; }
blocks_of() { if is_ours "$1"; then echo "${OUR_BLOCKS[@]}"; else echo "${PEER_BLOCKS[@]}"; fi; }

# Runs a row's host on its plug-in with its settings: run ID BLOCK [OPTION]...; a command in the
# array `launcher` (valgrind) goes first. Word splitting of the row's arguments is intended.
launcher=()
run() {
    local id=$1 block=$2 file=${plugin[$1]}
    shift 2
    [ "${host[$id]}" = vst2bench ] && file="$OUT/vst/$file"
    # shellcheck disable=SC2086
    "${launcher[@]}" "$OUT/${host[$id]}" -b "$block" "$@" ${arguments[$id]} "$file"
}

# The impulse probe shows that the settings reach each plug-in; one that fails is left out.
measured=()
declare -A failure
for id in "${ids[@]}"; do
    if run "$id" "$BLOCK" --probe >"$RUNS/$id.probe" 2>"$RUNS/$id.err"; then
        measured+=("$id")
    else
        failure[$id]=$(tail -n 1 "$RUNS/$id.err")
        echo "${name[$id]}: failed: ${failure[$id]}" >&2
    fi
done
if [ -n "${failure[$REFERENCE]:-}" ]; then
    echo "our plug-in does not load" >&2
    exit 1
fi
# vst2bench takes parameter indices where peerbench takes names: the same setting must give
# the same echoes in both formats.
for id in "${measured[@]}"; do
    [ "${host[$id]}" = vst2bench ] || continue
    for twin in "${measured[@]}"; do
        if [ "${host[$twin]}" = peerbench ] && [ "${setting[$twin]}" = "${setting[$id]}" ] &&
            ! cmp -s "$RUNS/$id.probe" "$RUNS/$twin.probe"; then
            echo "${name[$id]} echoes otherwise than ${name[$twin]}: check its parameter indices" >&2
            exit 1
        fi
    done
done

runs=()
for id in "${measured[@]}"; do
    for block in $(blocks_of "$id"); do runs+=("$id $block"); done
done
echo "Timing: $ROUNDS rounds of ${#runs[@]} runs"
loads=()
for ((round = 1; round <= ROUNDS; round++)); do
    loads+=("$(cut -d' ' -f1 /proc/loadavg)")
    for entry in "${runs[@]}"; do
        read -r id block <<<"$entry"
        run "$id" "$block" -n "$FRAMES" -w "$WARM_UP" -r 1 >"$RUNS/$id.$block.$round"
    done
done

echo "Counting instructions under callgrind"
for entry in "${runs[@]}"; do
    read -r id block <<<"$entry"
    is_host_alone "$id" && continue
    launcher=(valgrind --tool=callgrind --collect-atstart=no -q --callgrind-out-file="$RUNS/$id.$block.callgrind")
    run "$id" "$block" -n "$CALLGRIND_FRAMES" -w "$CALLGRIND_WARM_UP" -r 1 >/dev/null
done

# Values of one key over all rounds of a plug-in at a block size, one per line.
values() { sed -n "s/^$3= *//p" "$RUNS/$1.$2".[0-9]*; }
median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ns() { values "$1" "$2" ns_per_frame | median; }
instructions() { awk -v f="$CALLGRIND_FRAMES" '/^totals:/ { print $2 / f }' "$RUNS/$1.$2.callgrind"; }
# First four echo peaks of each output, as "ms (amplitude)".
echoes() {
    awk '{ line = $1 == "out0" ? "L" : "R"
           for (i = 4; i <= NF && i < 8; ++i) { split($i, p, ":"); line = line sprintf(" %s (%s)", p[1], p[2]) }
           printf "%s%s", (NR > 1 ? "; " : ""), line }' "$RUNS/$1.probe"
}
failed() { [ -n "${failure[$1]:-}" ]; }
# Words joined as "a, b and c".
listed() {
    local text=$1 i
    for ((i = 2; i <= $#; ++i)); do
        if ((i < $#)); then text+=", ${!i}"; else text+=" and ${!i}"; fi
    done
    echo "$text"
}

ref_ns=$(ns "$REFERENCE" "$BLOCK")
ref_ins=$(instructions "$REFERENCE" "$BLOCK")

# Ours by block size: a cell per block, from a function of the row and the block.
by_block() {
    local heading=$1 cell=$2 rows=$3
    printf "| %s |" "$heading"
    printf " %s |" "${OUR_BLOCKS[@]}"
    printf "\n|---|"
    printf -- "--:|%.0s" "${OUR_BLOCKS[@]}"
    echo
    for id in "${ids[@]}"; do
        if ! is_ours "$id" || failed "$id" || ! $rows "$id"; then continue; fi
        printf "| %s |" "${name[$id]}"
        for block in "${OUR_BLOCKS[@]}"; do printf " %s |" "$($cell "$id" "$block")"; done
        echo
    done
}
ns_cell() { awk -v m="$(ns "$1" "$2")" -v n="$(values "$1" "$2" ns_per_frame | sort -g | head -n 1)" \
    'BEGIN { printf "%.2f (%.2f)", m, n }'; }
instructions_cell() { awk -v i="$(instructions "$1" "$2")" 'BEGIN { printf "%.0f", i }'; }
any_row() { true; }
processing_row() { ! is_host_alone "$1"; }

peers_table() {
    echo "| Plug-in | ns/frame, median | ns/frame, min | × ours heaviest | ns/frame at 64, median | instructions/frame | × ours heaviest | instructions/frame at 64 | library (MiB) | instance after construction (MiB) | instance after 30 s of audio (MiB) | instantiate + activate (ms) |"
    echo "|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|--:|"
    for id in "${ids[@]}"; do
        is_host_alone "$id" && continue
        if failed "$id"; then
            echo "| ${name[$id]} | failed to load: ${failure[$id]} | | | | | | | | | | |"
            continue
        fi
        local value ins
        value=$(ns "$id" "$BLOCK")
        ins=$(instructions "$id" "$BLOCK")
        awk -v n="${name[$id]}" -v ns="$value" -v min="$(values "$id" "$BLOCK" ns_per_frame | sort -g | head -n 1)" \
            -v rns="$ref_ns" -v ns64="$(ns "$id" 64)" -v ins="$ins" -v rins="$ref_ins" \
            -v ins64="$(instructions "$id" 64)" -v lib="$(values "$id" "$BLOCK" library_kb | median)" \
            -v inst="$(values "$id" "$BLOCK" instance_kb | median)" \
            -v aud="$(values "$id" "$BLOCK" instance_after_audio_kb | median)" \
            -v ms="$(values "$id" "$BLOCK" instantiate_ms | median)" \
            'BEGIN { printf "| %s | %.1f | %.1f | %.2f | %.1f | %.0f | %.2f | %.0f | %.2f | %.2f | %.2f | %.1f |\n",
                     n, ns, min, ns / rns, ns64, ins, ins / rins, ins64, lib / 1024, inst / 1024, aud / 1024, ms }'
    done
}

settings() {
    echo "| Plug-in | Package | Host | Setting | Echo peaks from \`--probe\`, ms (amplitude) |"
    echo "|---|---|---|---|---|"
    for id in "${ids[@]}"; do
        local version="this repository" probe="failed to load"
        if ! is_ours "$id"; then
            version="${package[$id]} $(dpkg-query -W -f='${Version}' "${package[$id]}")"
        fi
        if is_host_alone "$id"; then
            probe="none: nothing is processed"
        elif ! failed "$id"; then
            probe=$(echoes "$id")
        fi
        echo "| ${name[$id]} | $version | \`${host[$id]}\` | ${setting[$id]} | $probe |"
    done
}

# The chart's data: the median at each measured block size.
for id in "${measured[@]}"; do
    group=peer
    is_ours "$id" && group=ours
    is_host_alone "$id" && group=host
    for block in $(blocks_of "$id"); do
        printf "%s\t%s\t%s\t%s\t%s\n" "${name[$id]}" "$group" "${host[$id]}" "$block" "$(ns "$id" "$block")"
    done
done >"$RUNS/chart.tsv"
/usr/bin/python3 "$SOURCES/chart.py" "$RUNS/chart.tsv" "$CHART"

# The machine's 1-minute load average at the start of each round.
load_range=$(printf "%s\n" "${loads[@]}" | sort -g | awk '{ v[NR] = $1 } END { printf "%s, median %s, highest %s", v[1], v[int((NR + 1) / 2)], v[NR] }')
elapsed=$((($(date +%s) - started + 59) / 60))
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
commit=$(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo unknown)
git -C "$ROOT" diff --quiet HEAD 2>/dev/null || commit="$commit with uncommitted changes"

cat >"$DOC" <<EOF
# Performance beside Debian's delay plug-ins

Each plug-in runs in its own process under a small host of ours: \`bench/peerbench\` for LV2
(built on lilv) and \`vst2bench\` for our VST 2.4 plug-in (plain C, on the VST 2.4 host code of
\`tests/vst2\`). Both share one harness (\`bench/peerbench/harness.c\`): 48 kHz, the same stereo
white noise at 0.25, denormals flushed as hosts do, 30 s of audio untimed first (which also
makes every plug-in write its whole delay memory once), then $((FRAMES / 48000)) s of audio timed
with the thread's CPU time. Ours run at blocks of $(listed "${OUR_BLOCKS[@]}") frames,
the peers at $(listed "${PEER_BLOCKS[@]}"). Every plug-in at every block size takes its turn, one process
each per round for $ROUNDS rounds, so that changes in the machine's load fall on all of them
alike; the tables give the median and the minimum over the rounds.

The host's own share is measured apart: the rows "host alone" run everything but the plug-in's
\`run()\` (LV2) or \`processReplacing\` (VST 2.4): copying the signal in, resetting the event
buffers, the timing loop. Subtract it from a plug-in's time for the plug-in alone. Instructions
are counted by callgrind over $((CALLGRIND_FRAMES / 48000)) s of audio inside those calls only, so they hold no
host share. Memory is the growth of the process's resident set: the plug-in's library is loaded
first and shown apart, then the instance is measured after instantiation and activation, and
again after 30 s of audio (audio time, not wall time: it takes well under a second).
Instantiation time is wall time, the median over the rounds, including what a plug-in does
once per process. Ratios are to our LV2 plug-in at its heaviest setting at $BLOCK frames.
Our LV2 parameters are set through \`patch:Set\` messages on the atom input, our VST 2.4
parameters by index before the first block, the peers' through their control ports
(\`bench/peerbench/plugins.tsv\`). ZamDelay and ACE Delay are mono: two instances, one per
channel, make the stereo figure, and their time, instructions and memory are those of the pair.

Reproduce with \`scripts/install-deps.sh --bench\`, then \`bench/compare-peers.sh\` (it builds,
measures and rewrites this page and its chart; this run took about $elapsed min).

Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $cpu ($(nproc) cores), Linux $(uname -r),
Debian $(cat /etc/debian_version), commit $commit. Load average $load_before before the run
and $(cut -d' ' -f1-3 /proc/loadavg) after it; over the rounds the 1-minute load was lowest
$load_range. On a busy machine the medians move; the instruction counts do not.

![CPU time per frame by block size](performance.png)

## Ours by block size

CPU time per stereo frame, ns: median (minimum).

$(by_block "Plug-in, ns per frame" ns_cell any_row)

Instructions per stereo frame.

$(by_block "Plug-in, instructions per frame" instructions_cell processing_row)

## Beside the peers, at $BLOCK frames (and at 64)

$(peers_table)

$(settings)

Each peer has its delay at 300 ms and its feedback control at 0.5 (or 50 %). How far each repeat
falls below the one before also depends on the filters in its loop and on how it scales the
feedback, so not all the peaks halve: a low-pass spreads an impulse's repeat over more samples,
which lowers its peak.
EOF
cat "$DOC"
