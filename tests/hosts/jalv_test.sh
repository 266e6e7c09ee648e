#!/usr/bin/env bash
# The LV2 plug-in from the Debian package in jalv, on a private JACK server (dummy backend, 48 kHz,
# 256-frame cycles): the factory presets jalv lists and applies, the echo of a click played through
# it by a JACK client, bit for bit against qvrender, and the editor in jalv.gtk3 on a virtual display.
#   jalv_test.sh DEB QVRENDER WORK-DIR LV2-URI
# jalv 1.6.6 sets only control ports from its console or command line, and the plug-in's
# parameters are LV2 patch properties; the host sets them here through presets.
set -u
DEB="$1" QVRENDER="$2" WORK="$3" URI="$4"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ -z "${QV_ON_XVFB:-}" ]; then
    QV_ON_XVFB=1 exec bash "$HERE/../common/with-xvfb.sh" bash "${BASH_SOURCE[0]}" "$@"
fi

source "$HERE/checks.sh"

if [ ! -f "$DEB" ]; then fail "no package at $DEB (scripts/package.sh makes it)"; finish; fi
rm -rf "$WORK" && mkdir -p "$WORK/home" "$WORK/run" && chmod 700 "$WORK/run"
dpkg-deb -x "$DEB" "$WORK/root" || { fail "dpkg-deb cannot unpack $DEB"; finish; }
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_DATA_HOME="$WORK/home/.local/share" \
    XDG_CACHE_HOME="$WORK/home/.cache" XDG_RUNTIME_DIR="$WORK/run"
export LV2_PATH="$WORK/root/usr/lib/lv2"
export JACK_DEFAULT_SERVER="qvjalv$$" JACK_NO_AUDIO_RESERVATION=1
PRESETS="$WORK/root/usr/share/qv-delay-zt/presets/renderer"
W="python3 $HERE/wav_tools.py"

cc -O2 -o "$WORK/jackio" "$HERE/jack_io.c" -l:libjack.so.0 && cc -O2 -o "$WORK/xshot" "$HERE/window_shot.c" -lX11 ||
    { fail "the helpers do not compile"; finish; }

jackd -S -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 >"$WORK/jackd.log" 2>&1 &
jackd_pid=$!
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    kill "$jackd_pid" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT
wait_for 10 has_port system:playback_1 || { fail "jackd (dummy) did not start"; cat "$WORK/jackd.log"; finish; }

# A process that ended by a signal we did not send is the host's own crash: shown, never hidden.
exited() { # name status
    if [ "$2" -eq 0 ]; then ok "$1 exits cleanly"
    elif [ "$2" -gt 128 ]; then fail "$1 crashed: signal $(($2 - 128)) ($(kill -l $(($2 - 128)) 2>/dev/null))"
    else fail "$1 exits with status $2"; fi
}

# qvrender's reference: the renderer starts from silence, the plug-in in jalv has run for a while,
# and the engine's anti-denormal DC takes a few thousand frames to settle; so the renderer gets a
# lead of silence (whole 256-frame blocks, keeping the click where it is in its block) that is left
# out of the comparison.
LEAD=48128
CLICK=4800
reference() { # out.wav seconds renderer-arguments...
    local out="$1" frames=$(($2 * 48000))
    shift 2
    $W clicks "$WORK/dry-$frames.wav" $((LEAD + frames)) $((LEAD + CLICK)) &&
        "$QVRENDER" --in "$WORK/dry-$frames.wav" --out "$out" --rate 48000 --block 256 --tempo 120 "$@" >/dev/null
}
# The click goes into both inputs; the recording holds the two outputs and the click itself.
# A recording that JACK reports missed cycles in (a busy machine, not the plug-in) is made again,
# once the echoes of the last attempt's click have died away: the ping-pong preset's repeats
# (40 % every 0.375 s) take 12 s to fall below the 1e-12 the comparison allows.
record() { # out.wav seconds client
    local attempt
    for attempt in 1 2 3 4 5; do
        [ "$attempt" -eq 1 ] || sleep 12
        "$WORK/jackio" "$1" "$2" -c $CLICK -o "$3:audio_in_1" -o "$3:audio_in_2" \
            -i "$3:audio_out_1" -i "$3:audio_out_2" -i qvplay:out >"$1.log" 2>&1 || { cat "$1.log"; return 1; }
        grep -qx 'xruns 0' "$1.log" && return 0
        echo "note: $(basename "$1"): JACK reported $(sed -n 's/^xruns //p' "$1.log") xrun(s) in the recording, attempt $attempt of 5"
    done
    return 1
}
echoes() { # recording channel expected-onsets...
    local got
    got="$($W onsets "$1" "$2")"
    shift 2
    [ "$got" = "$*" ] || { echo "onsets at $got, expected $*"; return 1; }
}

# --- jalv, console ----------------------------------------------------------------------------
mkfifo "$WORK/console"
# Line-buffered: jalv answers the console on a pipe.
stdbuf -oL jalv -x -n qvjalv "$URI" <"$WORK/console" >"$WORK/jalv.log" 2>&1 &
jalv_pid=$!
pids+=("$jalv_pid")
exec 7>"$WORK/console"
if wait_for 15 has_port qvjalv:audio_out_2; then
    check "jalv loads $URI from usr/lib/lv2, its JACK ports named as asked" grep -q "^Plugin: *$URI\$" "$WORK/jalv.log"
    echo presets >&7
    sleep 1
    # jalv prints "URI (label)"; every preset it lists is a factory preset, under .../presets#NAME.
    sed -n 's|^[> ]*'"$URI"'/presets#[a-z0-9-]* (\(.*\))$|\1|p' "$WORK/jalv.log" | sort >"$WORK/listed"
    grep -c "^[> ]*$URI[^ ]* (" "$WORK/jalv.log" >"$WORK/all-listed" || true
    (cd "$PRESETS" && ls *.qvp | sed 's/\.qvp$//' | sort) >"$WORK/expected"
    check "jalv lists the 27 factory presets and nothing else, named as the renderer's program files" \
        bash -c "[ \$(wc -l <'$WORK/listed') -eq 27 ] && [ \$(cat '$WORK/all-listed') -eq 27 ] && diff '$WORK/expected' '$WORK/listed'"
    slap="$(sed -n 's|^[> ]*\('"$URI"'/presets#[a-z0-9-]*\) (Slapback)$|\1|p' "$WORK/jalv.log")"
    if [ -n "$slap" ]; then
        echo "preset $slap" >&7
        sleep 0.5
        if record "$WORK/slapback.wav" 1 qvjalv; then
            check "the click reaches the recorder at frame $CLICK" echoes "$WORK/slapback.wav" 2 $CLICK
            for c in 0 1; do
                check "Slapback from jalv's preset command: dry click and one echo 0.1 s later, output $((c + 1))" \
                    echoes "$WORK/slapback.wav" $c $CLICK $((CLICK + 4800))
            done
            reference "$WORK/slapback-ref.wav" 1 --load-program "$PRESETS/Slapback.qvp" &&
                check "jalv's Slapback is qvrender's, bit for bit" \
                    $W same "$WORK/slapback.wav" 0 "$WORK/slapback-ref.wav" $LEAD 0,1 48000
        else
            fail "recording through jalv"
        fi
    else
        fail "no Slapback among jalv's presets"
    fi
    exec 7>&-
    wait "$jalv_pid"
    exited "jalv, at the end of its input," $?
else
    fail "jalv did not load the plug-in"
    sed 's/^/     /' "$WORK/jalv.log" | tail -20
    exec 7>&-
fi

# --- jalv.gtk3 with the plug-in's editor ----------------------------------------------------------
PRESET="Dotted Eighth Ping-Pong"
preset_uri="$(sed -n 's|^[> ]*\('"$URI"'/presets#[a-z0-9-]*\) ('"$PRESET"')$|\1|p' "$WORK/jalv.log")"
jalv.gtk3 -x --jack-name qvgtk ${preset_uri:+-p "$preset_uri"} "$URI" >"$WORK/jalv.gtk3.log" 2>&1 &
gtk_pid=$!
pids+=("$gtk_pid")
window=""
find_window() { window="$(xdotool search --onlyvisible --name "^QV-Delay ZT - $PRESET\$" | head -1)"; [ -n "$window" ]; }
if wait_for 20 find_window && wait_for 5 has_port qvgtk:audio_out_2; then
    ok "jalv.gtk3 shows the plug-in's window, titled with the preset given by --preset"
    # The editor is the largest window inside jalv's; jalv's own menu bar is a few colours.
    editor="$(xwininfo -tree -id "$window" | awk '/^ +0x/ { split($(NF-1), g, /[x+]/); if (g[1] * g[2] > best) { best = g[1] * g[2]; id = $1 } } END { print id }')"
    sleep 1
    shot="$("$WORK/xshot" "${editor:-$window}" "$WORK/editor.ppm")"
    read -r width height colours <<<"$shot"
    if [ "${width:-0}" -ge 400 ] && [ "${height:-0}" -ge 250 ] && [ "${colours:-0}" -ge 200 ]; then
        ok "the editor is painted: ${width}x${height}, $colours colours"
    else
        fail "the editor is not painted: $shot"
    fi
    if record "$WORK/pingpong.wav" 2 qvgtk; then
        # Dotted eighth at the 120 BPM the plug-in assumes without a host tempo: 0.375 s.
        reference "$WORK/pingpong-ref.wav" 2 --load-program "$PRESETS/$PRESET.qvp"
        for c in 0 1; do
            want="$($W onsets "$WORK/pingpong-ref.wav" $c $LEAD | tr ' ' '\n' | awk -v l=$LEAD '{ print $1 - l }' | xargs)"
            check "$PRESET from --preset: echoes where qvrender puts them ($want), output $((c + 1))" \
                echoes "$WORK/pingpong.wav" $c $want
        done
        # With feedback, the anti-denormal DC circulates for seconds before it settles bit for bit;
        # the plug-in in jalv.gtk3 has run for less than that, the renderer for one second.
        check "jalv.gtk3's $PRESET is qvrender's within 1e-12" \
            $W same "$WORK/pingpong.wav" 0 "$WORK/pingpong-ref.wav" $LEAD 0,1 96000 1e-12
    else
        fail "recording through jalv.gtk3"
    fi
    if kill -0 "$gtk_pid" 2>/dev/null; then
        kill -TERM "$gtk_pid"
        wait "$gtk_pid"
        exited "jalv.gtk3, asked to quit," $?
    else
        wait "$gtk_pid"
        exited "jalv.gtk3 (ended on its own while its window was up)" $?
    fi
else
    fail "jalv.gtk3 shows no window titled 'QV-Delay ZT - $PRESET'"
    sed 's/^/     /' "$WORK/jalv.gtk3.log" | grep -v "^ *$URI" | tail -20
fi
finish
