#!/usr/bin/env bash
# Runs a command on a private virtual display with a window manager: JUCE's host windows
# embed plug-in editors by reparenting, which stalls without a window manager. The server never
# resets, so atoms interned by earlier clients stay valid.
# Usage: with-xvfb.sh COMMAND [ARGS...]; exits with the command's status.
set -uo pipefail

display=""
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        display=":$n"
        break
    fi
done
if [ -z "$display" ]; then
    echo "with-xvfb: no free display number" >&2
    exit 1
fi

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() {
    kill "${wm_pid:-}" 2>/dev/null
    kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
}
trap cleanup EXIT

export DISPLAY="$display"
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        echo "with-xvfb: Xvfb did not start on $display" >&2
        exit 1
    fi
    sleep 0.1
done

twm -f "$(dirname "${BASH_SOURCE[0]}")/twmrc" >/dev/null 2>&1 &
wm_pid=$!
# Clients started before the window manager is up would find none of its atoms.
for _ in $(seq 100); do
    xlsatoms -name WM_STATE 2>/dev/null | grep -q WM_STATE && break
    sleep 0.1
done

"$@"
