#!/usr/bin/env bash
# Measures our LV2 plug-in beside Debian's delay plug-ins (CPU time, instructions, memory,
# instantiation time), writes docs/performance.md and prints it.
#
#   bench/compare-peers.sh
#
# Installs what is missing, builds our LV2 bundle in build/ and the host in build-peer/.
# QV_LV2_DIR=/path/to/LV2 measures the bundle in that folder instead of building one.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="$ROOT/build-peer"
PLUGINS="$ROOT/bench/peerbench/plugins.tsv"
DOC="$ROOT/docs/performance.md"
REFERENCE=qv_heaviest

BLOCK=256
ROUNDS=25                 # every plug-in once per round, in turn
FRAMES=480000             # timed per round: 10 s of audio at 48 kHz
WARM_UP=1440000           # 30 s of audio before timing; memory is read after it
CALLGRIND_FRAMES=96000    # valgrind is slow: 2 s of audio after 1 s of warm-up
CALLGRIND_WARM_UP=48000

started=$(date +%s)
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

bash "$ROOT/scripts/install-deps.sh" liblilv-dev lilv-utils lv2-dev valgrind \
    calf-plugins lsp-plugins-lv2 guitarix-lv2 mda-lv2

if [ -z "${QV_LV2_DIR:-}" ]; then
    bash "$ROOT/scripts/configure.sh"
    cmake --build "$ROOT/build" --target QVDelayZT_LV2
    QV_LV2_DIR="$ROOT/build/QVDelayZT_artefacts/Release/LV2"
fi

# A private copy of our bundle, so that a rebuild during the run cannot change what is measured,
# and a search path without ~/.lv2, where an installed copy would carry the same URI.
mkdir -p "$OUT/lv2"
rm -rf "$OUT/lv2/QV-Delay ZT.lv2"
cp -r "$QV_LV2_DIR/QV-Delay ZT.lv2" "$OUT/lv2/"
export LV2_PATH="$OUT/lv2:/usr/lib/lv2"

# shellcheck disable=SC2046 # pkg-config's flags are meant to split
g++ -O2 -std=c++17 -Wall -Wextra "$ROOT/bench/peerbench/peerbench.cpp" -o "$OUT/peerbench" \
    $(pkg-config --cflags --libs lilv-0) -ldl

RUNS="$OUT/peer-runs"
rm -rf "$RUNS"
mkdir -p "$RUNS"

ids=()
declare -A name package setting uri arguments
while IFS=$'\t' read -r id n p s u a; do
    case "$id" in '#'* | '') continue ;; esac
    ids+=("$id")
    name[$id]=$n package[$id]=$p setting[$id]=$s uri[$id]=$u arguments[$id]=${a:-}
done <"$PLUGINS"

# peerbench with a plug-in's settings; word splitting of the arguments is intended.
host() {
    local id=$1
    shift
    # shellcheck disable=SC2086
    "$@" ${arguments[$id]} "${uri[$id]}"
}

# The impulse probe shows that the settings reach each plug-in; one that fails is left out.
measured=()
declare -A failure
for id in "${ids[@]}"; do
    if host "$id" "$OUT/peerbench" --probe -b "$BLOCK" >"$RUNS/$id.probe" 2>"$RUNS/$id.err"; then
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

echo "Timing: $ROUNDS rounds of ${#measured[@]} plug-ins"
for ((round = 1; round <= ROUNDS; round++)); do
    for id in "${measured[@]}"; do
        host "$id" "$OUT/peerbench" -b "$BLOCK" -n "$FRAMES" -w "$WARM_UP" -r 1 >"$RUNS/$id.$round"
    done
done

echo "Counting instructions under callgrind"
for id in "${measured[@]}"; do
    host "$id" valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$RUNS/$id.callgrind" -q \
        "$OUT/peerbench" -b "$BLOCK" -n "$CALLGRIND_FRAMES" -w "$CALLGRIND_WARM_UP" -r 1 >/dev/null
done

# Values of one key over all rounds of a plug-in, one per line.
values() { sed -n "s/^$2= *//p" "$RUNS/$1".[0-9]*; }
median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
instructions() { awk -v f="$CALLGRIND_FRAMES" '/^totals:/ { print $2 / f }' "$RUNS/$1.callgrind"; }
# First four echo peaks of each output, as "ms (amplitude)".
echoes() {
    awk '{ line = $1 == "out0" ? "L" : "R"
           for (i = 4; i <= NF && i < 8; ++i) { split($i, p, ":"); line = line sprintf(" %s (%s)", p[1], p[2]) }
           printf "%s%s", (NR > 1 ? "; " : ""), line }' "$RUNS/$1.probe"
}

ref_ns=$(values "$REFERENCE" ns_per_frame | median)
ref_ins=$(instructions "$REFERENCE")

table() {
    echo "| Plug-in | ns/frame, median | ns/frame, min | × ours heaviest | instructions/frame | × ours heaviest | library (MiB) | instance after construction (MiB) | instance after 30 s of audio (MiB) | instantiate + activate (ms) |"
    echo "|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|"
    for id in "${ids[@]}"; do
        if [ -n "${failure[$id]:-}" ]; then
            echo "| ${name[$id]} | failed to load: ${failure[$id]} | | | | | | | | |"
            continue
        fi
        local ns ins
        ns=$(values "$id" ns_per_frame | median)
        ins=$(instructions "$id")
        awk -v n="${name[$id]}" -v ns="$ns" -v min="$(values "$id" ns_per_frame | sort -g | head -n 1)" \
            -v rns="$ref_ns" -v ins="$ins" -v rins="$ref_ins" -v lib="$(values "$id" library_kb | median)" \
            -v inst="$(values "$id" instance_kb | median)" -v aud="$(values "$id" instance_after_audio_kb | median)" \
            -v ms="$(values "$id" instantiate_ms | median)" \
            'BEGIN { printf "| %s | %.1f | %.1f | %.2f | %.0f | %.2f | %.2f | %.2f | %.2f | %.1f |\n",
                     n, ns, min, ns / rns, ins, ins / rins, lib / 1024, inst / 1024, aud / 1024, ms }'
    done
}

settings() {
    echo "| Plug-in | Package | Setting | Echo peaks from \`peerbench --probe\`, ms (amplitude) |"
    echo "|---|---|---|---|"
    for id in "${ids[@]}"; do
        local version="this repository"
        if [ "${package[$id]}" != "-" ]; then
            version="${package[$id]} $(dpkg-query -W -f='${Version}' "${package[$id]}")"
        fi
        local probe="failed to load"
        [ -z "${failure[$id]:-}" ] && probe=$(echoes "$id")
        echo "| ${name[$id]} | $version | ${setting[$id]} | $probe |"
    done
}

elapsed=$((($(date +%s) - started + 59) / 60))
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
commit=$(git -C "$ROOT" rev-parse --short HEAD 2>/dev/null || echo unknown)
git -C "$ROOT" diff --quiet HEAD 2>/dev/null || commit="$commit with uncommitted changes"

cat >"$DOC" <<EOF
# Performance beside Debian's delay plug-ins

Each plug-in runs in its own process under \`bench/peerbench\`, a small LV2 host built on lilv,
at 48 kHz in blocks of $BLOCK frames, on the same stereo white noise at 0.25, with denormals
flushed as hosts do. Each process first runs 30 s of audio untimed, which also makes every
plug-in write its whole delay memory once, then times $((FRAMES / 48000)) s of audio with the
thread's CPU time. The plug-ins take turns, one process each per round for $ROUNDS rounds, so
that changes in the machine's load fall on all of them alike; the table gives the median and
the minimum over the rounds. Instructions are counted by callgrind over $((CALLGRIND_FRAMES / 48000)) s of audio,
in the plug-in's \`run()\` only. Memory is the growth of the process's resident set: the
plug-in's library is loaded first and shown apart, then the instance is measured after
instantiation and activation, and again after 30 s of audio has been processed (audio time,
not wall time: it takes well under a second). Instantiation time is wall time, the median over
the rounds, including what a plug-in does once per process. Ratios are to our plug-in at its
heaviest setting; our parameters are set through \`patch:Set\` messages on the LV2 atom
input, the peers' through their control ports (\`bench/peerbench/plugins.tsv\`).

Reproduce with \`bench/compare-peers.sh\` (it installs what is missing, builds, measures and
rewrites this page; this run took about $elapsed min).

Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $cpu ($(nproc) cores), Linux $(uname -r),
Debian $(cat /etc/debian_version), commit $commit; load average $load_before before the run
and $(cut -d' ' -f1-3 /proc/loadavg) after it.

$(table)

$(settings)
EOF
cat "$DOC"
