#!/usr/bin/env bash
# The plug-in from the Debian package in Qtractor, as VST 2.4 and as LV2 (Debian's Qtractor 0.9.31
# hosts no VST3), on a private JACK server (dummy backend, 48 kHz, 256-frame cycles) and a virtual
# display. A session written here has a click clip on one track per format, each track with its
# own output bus. Qtractor plays it on the JACK transport while a JACK client records the buses
# (the real-time path), exports each bus itself (Track > Export Tracks > Audio, in freewheel; it
# has no command-line export), opens both editors, saves the session; a new Qtractor reopens the
# saved session and does it all again. Every bounce is compared with qvrender.
#   qtractor_test.sh DEB QVRENDER WORK-DIR LV2-URI
# Qtractor will not start its engine without the ALSA sequencer, which these machines lack (no
# /dev/snd, and no kernel modules can be loaded): qtractor_alsa_seq.c, preloaded, stands in for an
# empty sequencer.
set -u
DEB="$1" QVRENDER="$2" WORK="$3" URI="$4"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ -z "${QV_ON_XVFB:-}" ]; then
    QV_ON_XVFB=1 exec bash "$HERE/../common/with-xvfb.sh" bash "${BASH_SOURCE[0]}" "$@"
fi
# Qtractor aborting a step on its own is shown and the step run again, at most this often.
ATTEMPTS=3

source "$HERE/checks.sh"

if [ ! -f "$DEB" ]; then fail "no package at $DEB (scripts/package.sh makes it)"; finish; fi
rm -rf "$WORK" && mkdir -p "$WORK/home/.config/rncbc.org" "$WORK/run" "$WORK/session" && chmod 700 "$WORK/run"
dpkg-deb -x "$DEB" "$WORK/root" || { fail "dpkg-deb cannot unpack $DEB"; finish; }
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share" \
    XDG_CACHE_HOME="$WORK/home/.cache" XDG_RUNTIME_DIR="$WORK/run"
export LV2_PATH="$WORK/root/usr/lib/lv2" VST_PATH="$WORK/root/usr/lib/vst" VST3_PATH="$WORK/root/usr/lib/vst3"
unset LADSPA_PATH DSSI_PATH CLAP_PATH
export JACK_DEFAULT_SERVER="qvqtractor$$" JACK_NO_AUDIO_RESERVATION=1
VST="$WORK/root/usr/lib/vst/QV-Delay ZT.so"
W="python3 $HERE/wav_tools.py"

cc -O2 -o "$WORK/jackio" "$HERE/jack_io.c" -l:libjack.so.0 && cc -O2 -o "$WORK/xshot" "$HERE/window_shot.c" -lX11 &&
    cc -O2 -shared -fPIC -o "$WORK/alsa_seq.so" "$HERE/qtractor_alsa_seq.c" || { fail "the helpers do not compile"; finish; }

jackd -S -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$WORK/jackd.log" 2>&1 &
jackd_pid=$!
qtractor_pid=""
cleanup() {
    [ -n "$qtractor_pid" ] && kill -9 "$qtractor_pid" 2>/dev/null
    kill "$jackd_pid" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT
wait_for 10 has_port system:playback_1 || { fail "jackd (dummy) did not start"; cat "$WORK/jackd.log"; finish; }

# An unattended start: no crash-recovery question from auto-save, no backups, no connections to
# the (dummy) system ports.
cat >"$WORK/home/.config/rncbc.org/Qtractor.conf" <<'EOF'
[AutoSave]
Enabled=false

[Default]
SessionBackup=false
AutoMonitor=false

[Options]
Audio\MasterAutoConnect=false
Audio\ExportExt=wav
Audio\ExportFormat=3
EOF

# The session: a stereo click at CLICK in a 2 s clip, both formats at a 0.35 s delay, the rest
# the plug-in's defaults (dry/wet at 50 %, so the click itself is heard too).
CLICK=4800 FRAMES=96000 ECHO=16800
$W clicks "$WORK/session/click.wav" $FRAMES $CLICK
"$QVRENDER" --demo 0.01 --out "$WORK/unused.wav" fDelayLeft=0.35 fDelayRight=0.35 --save-bank "$WORK/state.bin" >/dev/null &&
    python3 "$HERE/qtractor_session.py" "$WORK/session/qv.qtr" "$WORK/session/click.wav" $FRAMES "$VST" "$URI" \
        "$WORK/state.bin" 12=0.35 13=0.35 || { fail "writing the session"; finish; }
# qvrender's reference, after a lead of silence in whole blocks that settles the engine's
# anti-denormal DC (see below).
LEAD=48128
$W clicks "$WORK/dry.wav" $((LEAD + FRAMES)) $((LEAD + CLICK)) &&
    "$QVRENDER" --in "$WORK/dry.wav" --out "$WORK/reference.wav" --rate 48000 --block 256 --tempo 120 \
        fDelayLeft=0.35 fDelayRight=0.35 >/dev/null || fail "qvrender renders the reference"

# A real-time recording of the session from its start. One that JACK reports missed cycles in (a
# busy machine: Qtractor's real-time path cannot be checked) is made again; after TAKES of them
# the step goes on without it, and only Qtractor's exports are checked.
TAKES=5
take() { # step ports...
    local step="$1" attempt
    shift
    for attempt in $(seq 1 $TAKES); do
        "$WORK/jackio" "$WORK/$step.wav" 2.5 -t "$@" >"$WORK/$step.transport" 2>&1 || return 1
        grep -qx 'xruns 0' "$WORK/$step.transport" && return 0
        echo "note: $step: JACK reported $(sed -n 's/^xruns //p' "$WORK/$step.transport") xrun(s) in the recording, attempt $attempt of $TAKES"
    done
    echo "note: $step: no recording without xruns; the real-time bounce is not checked"
    rm -f "$WORK/$step.wav"
}

# One Qtractor process on a session: it loads, the session plays and is recorded, the plug-in
# editors are opened, the session is (if asked) saved; then Qtractor is asked to quit. A run that
# Qtractor ends itself (a crash) before the recording is done is shown, counted and run again.
crashes=0
died() { # step what attempt: Qtractor has ended on its own
    wait "$qtractor_pid"
    local status=$?
    crashes=$((crashes + 1))
    echo "note: $1: Qtractor ended on its own $2 (status $status$([ $status -gt 128 ] && echo ", signal $(kill -l $((status - 128)))")), attempt $3 of $ATTEMPTS"
    sed 's/^/     /' "$WORK/$1.log" | tail -5
    qtractor_pid=""
}
stop_qtractor() {
    kill -9 "$qtractor_pid" 2>/dev/null
    wait "$qtractor_pid" 2>/dev/null
    qtractor_pid=""
}
run_qtractor() { # step session.qtr save(0|1)
    local step="$1" session="$2" save="$3" attempt window status saved_at
    find_main() { window="$(xdotool search --onlyvisible --name 'qv\.qtr' | head -1)"; [ -n "$window" ]; }
    alive() { kill -0 "$qtractor_pid" 2>/dev/null; }
    for attempt in $(seq 1 $ATTEMPTS); do
        LD_PRELOAD="$WORK/alsa_seq.so" qtractor "$session" >"$WORK/$step.log" 2>&1 &
        qtractor_pid=$!
        if ! wait_for 30 find_main || ! wait_for 10 has_port Qtractor:LV2/out_2; then
            alive || { died "$step" "while loading the session" "$attempt"; continue; }
            fail "$step: Qtractor shows no session window or no output buses"
            sed 's/^/     /' "$WORK/$step.log" | tail -20
            stop_qtractor
            return 1
        fi
        # Qtractor writes the clip's peak file and may miss a few cycles meanwhile.
        sleep 2
        if ! take "$step" -i Qtractor:VST/out_1 -i Qtractor:VST/out_2 -i Qtractor:LV2/out_1 -i Qtractor:LV2/out_2; then
            alive || { died "$step" "during the recording" "$attempt"; continue; }
            fail "$step: recording Qtractor's buses: $(cat "$WORK/$step.transport")"
            stop_qtractor
            return 1
        fi
        export_bus "$step" "$window" VST
        export_bus "$step" "$window" LV2
        # The editors open after the recording: on two busy cores their painting can make
        # Qtractor miss cycles.
        open_editors "$step" "$window"
        if [ "$save" = 1 ]; then
            saved_at="$(md5sum <"$session")"
            # Qtractor saves its session on SIGUSR1 (as under a session manager).
            kill -USR1 "$qtractor_pid"
            changed() { [ "$(md5sum <"$session")" != "$saved_at" ]; }
            wait_for 10 changed && sleep 1 || fail "$step: Qtractor did not save on SIGUSR1"
        fi
        if ! alive; then
            wait "$qtractor_pid"
            status=$?
            crashes=$((crashes + 1))
            fail "$step: Qtractor ended on its own after the recording (status $status)"
            qtractor_pid=""
            return 0
        fi
        kill -TERM "$qtractor_pid"
        gone() { ! alive; }
        if wait_for 15 gone; then
            wait "$qtractor_pid"
            status=$?
            if [ $status -eq 0 ]; then ok "$step: Qtractor quits cleanly on SIGTERM"
            elif [ $status -gt 128 ] && [ $status -ne 143 ]; then
                crashes=$((crashes + 1))
                fail "$step: Qtractor crashed while quitting: signal $(kill -l $((status - 128)))"
            else fail "$step: Qtractor exits with status $status on SIGTERM"; fi
            qtractor_pid=""
        else
            fail "$step: Qtractor did not quit within 15 s of SIGTERM"
            stop_qtractor
        fi
        return 0
    done
    fail "$step: Qtractor ended on its own in all $ATTEMPTS attempts"
    return 1
}

# Qtractor's own export (Track > Export Tracks > Audio), which runs JACK in freewheel: the dialog
# from the keyboard, the bus from a click in its list of outputs; the dialog has a fixed layout.
# Float samples come from the export format in Qtractor.conf.
export_bus() { # step main-window bus
    local step="$1" bus="$3" file="$WORK/$1-$3.wav" dialog y
    y=$([ "$bus" = VST ] && echo 164 || echo 182)
    xdotool windowfocus --sync "$2" 2>/dev/null
    xdotool key --window "$2" alt+t && sleep 0.5 && xdotool key x && sleep 0.5 && xdotool key Return
    find_dialog() { dialog="$(xdotool search --name 'Export Audio Tracks' | head -1)"; [ -n "$dialog" ]; }
    if ! wait_for 10 find_dialog; then
        fail "$step: no export dialog from Track > Export Tracks > Audio"
        return 1
    fi
    sleep 0.5
    # The file name has the focus.
    xdotool key ctrl+a && xdotool type "$file"
    xdotool mousemove --window "$dialog" 256 "$y" click 1
    sleep 0.3
    xdotool mousemove --window "$dialog" 297 345 click 1
    closed() { ! xdotool search --name 'Export Audio Tracks' >/dev/null; }
    if wait_for 60 closed && [ -s "$file" ]; then
        ok "$step: Qtractor exports the $bus bus to a file"
    else
        fail "$step: Qtractor's export of the $bus bus did not finish"
        "$WORK/xshot" "$(xwininfo -root | awk '/Window id/ { print $4 }')" "$WORK/$step-export-screen.ppm" >/dev/null
    fi
}

# The editors open from a double click on the plug-in in each track's plug-in list. The main
# window has the size Qtractor gives it without saved geometry, and the tracks the height the
# session sets, so the items are at fixed places in it.
open_editors() { # step main-window
    local step="$1" format y editor shot width height colours
    for format in VST LV2; do
        y=$([ $format = VST ] && echo 180 || echo 276)
        xdotool mousemove --window "$2" 178 $y click --repeat 2 --delay 100 1
        find_editor() { editor="$(xdotool search --name "QV-Delay ZT - $format" | head -1)"; [ -n "$editor" ]; }
        if wait_for 10 find_editor; then
            sleep 1
            shot="$("$WORK/xshot" "$editor" "$WORK/$step-$format-editor.ppm")"
            read -r width height colours <<<"$shot"
            if [ "${width:-0}" -ge 400 ] && [ "${height:-0}" -ge 250 ] && [ "${colours:-0}" -ge 200 ]; then
                ok "$step: Qtractor opens the $format editor ('$(xdotool getwindowname "$editor")'), painted: ${width}x${height}, $colours colours"
            else
                fail "$step: the $format editor is not painted: $shot"
            fi
        else
            fail "$step: no $format editor window after a double click on the plug-in (the screen: $step-screen.ppm)"
            for editor in $(xdotool search --name .); do echo "     window: $(xdotool getwindowname "$editor")"; done | sort -u
            "$WORK/xshot" "$(xwininfo -root | awk '/Window id/ { print $4 }')" "$WORK/$step-screen.ppm" >/dev/null
        fi
    done
}

# What a bounce must hold, on both channels of a format's bus: the click and its echo 0.35 s later.
# Before the echo of the session's first frame comes out of the delay line (ECHO frames and a
# block), the output still carries what the plug-in heard before the session started playing: the
# engine's anti-denormal DC (about 1e-13) settles differently there than in qvrender's run; from
# there on the bus is qvrender's, bit for bit.
SETTLED=$((ECHO + 256))
check_sound() { # what file channels
    local what="$1" file="$2" channels="$3" c got
    got="$(for c in ${channels/,/ }; do $W onsets "$file" $c; done | xargs)"
    check "$what: the click at $CLICK and its echo at $((CLICK + ECHO)), both channels" \
        test "$got" = "$CLICK $((CLICK + ECHO)) $CLICK $((CLICK + ECHO))"
    check "$what: qvrender's, bit for bit, from frame $SETTLED (the echo included); within 1e-12 before" bash -c \
        "$W same '$file' $SETTLED '$WORK/reference.wav' $((LEAD + SETTLED)) $channels $((FRAMES - SETTLED)) &&
         $W same '$file' 0 '$WORK/reference.wav' $LEAD $channels $SETTLED 1e-12"
}
check_step() { # step
    local step="$1" format
    [ -f "$WORK/$step.wav" ] &&
        check "$step: the JACK recording starts with the transport, at frame 0" grep -qx 'transport 0' "$WORK/$step.transport"
    for format in VST LV2; do
        [ -f "$WORK/$step.wav" ] &&
            check_sound "$step, $format bus recorded from JACK" "$WORK/$step.wav" "$([ $format = VST ] && echo 0,1 || echo 2,3)"
        [ -f "$WORK/$step-$format.wav" ] && check_sound "$step, $format bus exported by Qtractor" "$WORK/$step-$format.wav" 0,1
    done
}

if run_qtractor play "$WORK/session/qv.qtr" 1; then
    check_step play
    # What Qtractor saved: both plug-ins, the VST one's delays as set, the LV2 one's state.
    S="$WORK/session/qv.qtr"
    # (Qtractor writes XML attributes in no fixed order.)
    check "Qtractor's saved session keeps the VST 2.4 plug-in from usr/lib/vst with both delays at 0.35" bash -c \
        "grep -q '<filename>$VST</filename>' '$S' && grep -Eq '<param [^>]*index=\"12\"[^>]*>0.35</param>' '$S' &&
         grep -Eq '<param [^>]*index=\"13\"[^>]*>0.35</param>' '$S'"
    # The state Qtractor saves is one it asked the plug-in for: it adds the control ports' values,
    # which the session written here leaves out.
    check "Qtractor's saved session keeps the LV2 plug-in with the state it got from it" bash -c \
        "grep -q '<filename>$URI</filename>' '$S' && python3 '$HERE/qtractor_session.py' --lv2-state '$S' >'$WORK/saved-state.ttl' &&
         grep -q 'lv2:symbol \"enabled\"' '$WORK/saved-state.ttl' && grep -q '<$URI:StateString> \"[0-9]*\.' '$WORK/saved-state.ttl'"
    # Saved again: Qtractor asks before it quits a modified session, and opening the editors
    # and exporting modify it.
    if run_qtractor reopen "$S" 1; then
        check_step reopen
        for format in VST LV2; do
            [ -f "$WORK/reopen-$format.wav" ] && [ -f "$WORK/play-$format.wav" ] &&
                check "reopened: Qtractor exports the $format bus as before the save, bit for bit" \
                    $W same "$WORK/reopen-$format.wav" 0 "$WORK/play-$format.wav" 0 0,1 $FRAMES
        done
    fi
fi
echo "Qtractor's own crashes: $crashes"
finish
