#!/usr/bin/env bash
# How often Ardour's headless tool dies in the shortest host's round (a new 48 kHz session, a
# stereo track with clicks, the plug-in, three settings, save, a 2 s export; Dummy backend,
# 256-frame cycles), for each format of the plug-in and with none on the track. Each run gets
# a fresh private environment (tests/daw/daw_env.sh) and one Ardour process; runs go round the
# configurations in turn, one at a time, so that the machine's load falls on all alike.
# Usage: investigations/ardour/crash-rate.sh [RUNS] [ARTEFACTS-DIR] [WORK-DIR] [CONFIGS...]
#   RUNS per configuration (100); ARTEFACTS-DIR holds LV2/, VST3/ and VST/ as the build's
#   QVDelayZT_artefacts/Release does; CONFIGS out of LV2 VST3 VST none (all four) and dc (no
#   plug-in, but a Lua processor adding the DC that ours leaves on silence); a format with "-off"
#   appended (VST-off) has the plug-in inserted but deactivated; NAME=FORMAT@DIR (bare-c=VST@build/bare-c)
#   is a plug-in not ours, found as ARTEFACTS-DIR's are but in DIR, and inserted unread and unset.
# Writes WORK-DIR/runs.tsv (one line a run), WORK-DIR/logs/ and the table WORK-DIR/table.md.
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
RUNS="${1:-100}"
ARTEFACTS="${2:-$ROOT/build/QVDelayZT_artefacts/Release}"
WORK="${3:-$ROOT/build/ardour-crash-rate}"
shift $(($# < 3 ? $# : 3))
# Each run works in its own folder; paths given relative to the caller's stay valid.
mkdir -p "$WORK"
ARTEFACTS="$(realpath "$ARTEFACTS")"
WORK="$(realpath "$WORK")"
if [ $# -gt 0 ]; then CONFIGS=("$@"); else CONFIGS=(LV2 VST3 VST none); fi
LV2_URI="$(sed -n 's/^set(QV_LV2_URI "\(.*\)")$/\1/p' "$ROOT/plugin/PluginIdentity.cmake")"
LIMIT=180 # seconds; a clean run takes a few

# Ardour, the statistics of the table and the stacks of ARDOUR_STACKS=1.
bash "$ROOT/scripts/install-deps.sh" --check --ardour || exit 1
source "$ROOT/tests/daw/daw_env.sh"

plugin_of() {
    case "$1" in
        LV2) echo "$2/LV2/QV-Delay ZT.lv2" ;;
        VST3) echo "$2/VST3/QV-Delay ZT.vst3" ;;
        VST) echo "$2/VST/libQV-Delay ZT.so" ;;
        none | dc) echo "" ;;
    esac
}

# The last thing glibc, the C++ runtime or an assertion said before the process died.
last_words() {
    grep -a -E 'free\(\)|malloc|double free|corrupted|munmap_chunk|terminate called|Assertion|stack smashing' "$1" |
        tail -n 1 | tr '\t' ' ' | cut -c1-100
}

# ARDOUR_STACKS=1 has each run that dies dump its core (with the kernel's core_pattern "core")
# and writes every thread's stack from it, by gdb afterwards, into the run's log.bt: the timing
# of the runs stays as it is.
stacks() {
    local core="$1/core" log="$2"
    [ -f "$core" ] || return 0
    gdb -q -batch -ex 'thread apply all bt' /usr/lib/ardour7/luasession "$core" >"$log.bt" 2>&1
    rm -f "$core"
}

# One run: prints "class<TAB>exit<TAB>signal<TAB>message".
#   clean   the tool finished and exited with 0
#   after   it died after the export had returned (in its teardown)
#   before  it died before the export returned
#   hang    it was still running after LIMIT seconds
#   fail    the script itself failed (a "QV FAIL" line)
run_once() {
    local config="$1" dir="$2" log="$3" artefacts="$ARTEFACTS" foreign="${QV_FOREIGN:-}" kind rc class signal=- inactive=
    if [[ "$config" == *=*@* ]]; then
        config="${config#*=}"
        artefacts="${config#*@}"
        config="${config%%@*}"
        foreign=1
    fi
    kind="${config%-off}"
    [ "$config" != "$kind" ] && inactive=1
    daw_env "$kind" "$(plugin_of "$kind" "$artefacts")" "$dir" "$LV2_URI" >"$log.scan" 2>&1 || { printf 'fail\t-\t-\tscan\n'; return; }
    # Line-buffered, so that the script's last words reach the log before an abort.
    (
        cd "$dir" || exit
        [ -n "${ARDOUR_STACKS:-}" ] && ulimit -c unlimited
        QV_STEP=single QV_SESSION="$dir/session" QV_KIND="$kind" QV_ID="$DAW_ID" QV_EXPORTS="$dir/exports" \
            QV_INACTIVE="$inactive" QV_FOREIGN="$foreign" exec timeout -k 10 $LIMIT stdbuf -oL ardour7-lua "$ROOT/tests/daw/session.lua" >"$log" 2>&1
    )
    rc=$?
    stacks "$dir" "$log"
    [ $rc -gt 128 ] && signal="SIG$(kill -l $((rc - 128)))"
    if [ $rc -eq 124 ] || [ $rc -eq 137 ]; then class=hang
    elif grep -q '^QV FAIL' "$log"; then class=fail
    elif [ $rc -eq 0 ] && grep -q '^QV DONE' "$log"; then class=clean
    elif grep -q '^QV EXPORTED' "$log"; then class=after
    else class=before
    fi
    printf '%s\t%s\t%s\t%s\n' "$class" "$rc" "$signal" "$(last_words "$log")"
}

mkdir -p "$WORK/logs"
TSV="$WORK/runs.tsv"
printf 'config\trun\tclass\texit\tsignal\tmessage\tseconds\n' >"$TSV"
for run in $(seq 1 "$RUNS"); do
    for kind in "${CONFIGS[@]}"; do
        start=$(date +%s%N)
        name="${kind%%=*}"
        result="$(run_once "$kind" "$WORK/run-$name" "$WORK/logs/$name-$run.log")"
        ms=$((($(date +%s%N) - start) / 1000000))
        printf '%s\t%s\t%s\t%d.%03d\n' "$name" "$run" "$result" $((ms / 1000)) $((ms % 1000)) | tee -a "$TSV"
    done
done
/usr/bin/python3 "$ROOT/investigations/ardour/crash_table.py" "$TSV" | tee "$WORK/table.md"
