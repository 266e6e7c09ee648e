#!/usr/bin/env bash
# The plug-in in a real DAW: an Ardour session (headless, Dummy backend, 48 kHz, 256-frame
# cycles) with one format of the plug-in, exported, saved, reopened and automated.
#   daw_test.sh LV2|VST3|VST PLUGIN-PATH QVRENDER WORK-DIR [LV2-URI]
set -u
KIND="$1"
PLUGIN="$2"
RENDER="$3"
WORK="$4"
URI="${5:-}"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# Ardour 7.3's headless tool aborts on its own in some runs of a step (heap corruption at the end
# of an export and in its teardown; see docs/ardour.md); a step it kills before finishing is run
# again, at most this often.
ATTEMPTS=6

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() {
    if [ $failures -eq 0 ]; then echo "daw $KIND: all checks passed"; else echo "daw $KIND: $failures failed"; fi
    exit $((failures != 0))
}

command -v ardour7-lua >/dev/null || { echo "FAIL: ardour7-lua missing (scripts/install-deps.sh installs ardour)"; exit 1; }

source "$HERE/daw_env.sh"
daw_env "$KIND" "$PLUGIN" "$WORK" "$URI" || { fail "the scan failed or gave no plug-in ID"; finish; }
ID="$DAW_ID"

# The renderer's references: the same clicks after 10 s of silence (see wavcheck.py).
python3 "$HERE/wavcheck.py" clicks "$WORK/clicks.wav"
"$RENDER" --in "$WORK/clicks.wav" --out "$WORK/ref-plain.wav" --block 256 --tempo 90 \
    fDelayLeft=0.35 fFeedbackLeft=0.5 fMixLeft=1 >/dev/null || fail "renderer, plain"
"$RENDER" --in "$WORK/clicks.wav" --out "$WORK/ref-synced.wav" --block 256 --tempo 90 \
    fDelaySyncButton=1 fDelayLeft=0.5 fFeedbackLeft=0.5 fMixLeft=1 >/dev/null || fail "renderer, synced"

# One step in a fresh Ardour process. A step whose script finished ("QV DONE") and whose files
# are complete has passed even if Ardour aborts afterwards, in its own teardown; one that Ardour
# killed earlier is run again from the start.
run_step() {
    local step="$1" log="$WORK/$1.log" attempt rc
    shift
    for attempt in $(seq 1 $ATTEMPTS); do
        [ "$step" = create ] && rm -rf "$WORK/session"
        QV_STEP="$step" QV_SESSION="$WORK/session" QV_KIND="$KIND" QV_ID="$ID" QV_EXPORTS="$WORK/exports" \
            timeout 300 ardour7-lua "$HERE/session.lua" >"$log" 2>&1
        rc=$?
        if grep -q '^QV FAIL' "$log"; then
            fail "$step: $(grep '^QV FAIL' "$log" | head -1 | cut -c9-)"
            return 1
        fi
        local complete=1 f
        grep -q '^QV DONE' "$log" || complete=0
        for f in "$@"; do
            case "$f" in
                *.wav) python3 "$HERE/wavcheck.py" complete "$f" || complete=0 ;;
                *) [ -s "$f" ] || complete=0 ;;
            esac
        done
        if [ $complete -eq 1 ]; then
            [ $rc -ne 0 ] && echo "note: $step: Ardour exited with $rc in its teardown, after the step had finished"
            grep '^QV ' "$log" | grep -v '^QV \(DONE\|EXPORTED\|SAVED\)'
            return 0
        fi
        echo "note: $step: Ardour died (exit $rc) before the step finished, attempt $attempt of $ATTEMPTS:"
        grep -v '^\[Info\]\|^\[ERROR\]: Ignored format\|MIDI buffer' "$log" | tail -n 3 | sed 's/^/    /'
    done
    fail "$step: Ardour died in all $ATTEMPTS attempts"
    return 1
}

X="$WORK/exports"
run_step create "$X/plain.wav" "$WORK/session/qv.ardour" "$WORK/session/synced.ardour" || finish
run_step reopen "$X/reopened.wav" || finish
run_step synced "$X/synced.wav" || finish

# What Ardour saw and what came back from the saved session.
for step in create reopen synced; do
    line="$(grep '^QV PLUGIN' "$WORK/$step.log")"
    grep -q "name=QV-Delay ZT maker=Quorvane in=2 out=2" <<<"$line" || fail "$step: Ardour shows $line"
done
if [ "$KIND" != LV2 ]; then
    # Ardour keeps no value of an LV2 patch property across a reload; there the audio tells.
    grep -q '^QV VALUES reopened 9=0 12=0.35 14=0.5 30=1$' "$WORK/reopen.log" || fail "reopened values: $(grep '^QV VALUES' "$WORK/reopen.log")"
    grep -q '^QV VALUES synced-reopened 9=1 12=0.5 14=0.5 30=1$' "$WORK/synced.log" || fail "synced values: $(grep '^QV VALUES' "$WORK/synced.log")"
fi
grep -q '^QV LANE state=4 points=2$' "$WORK/synced.log" || fail "the mix lane did not come back in Play with its two points"

W="python3 $HERE/wavcheck.py"
$W plain "$X/plain.wav" "$WORK/ref-plain.wav" || fail "plain export"
$W same "$X/plain.wav" "$X/reopened.wav" || fail "the reopened session sounds different"
$W synced "$X/synced.wav" "$WORK/ref-synced.wav" || fail "synced export with the mix lane"
finish
