#!/usr/bin/env bash
# Starts the Standalone program on the current display, checks that its window shows the whole
# editor, and closes it with a click on the window's close button, as a user would.
# Usage: standalone_test.sh STANDALONE_BINARY
set -uo pipefail
app="$1"
fail() { echo "FAIL: $*"; kill "${pid:-}" 2>/dev/null; exit 1; }

# Settings go to a home of their own, so no earlier run's audio setup is used.
HOME="$(mktemp -d)"
export HOME
trap 'rm -rf "$HOME"' EXIT

"$app" >"$HOME/app.log" 2>&1 &
pid=$!

window=""
for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^QV-Delay ZT$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended before showing a window: $(cat "$HOME/app.log")"
    sleep 0.1
done
[ -n "$window" ] || fail "no window named 'QV-Delay ZT' within 20 s"

eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window $window: ${WIDTH}x${HEIGHT}"
# The editor is 525 x 312; the program adds its title bar and a notice above it.
[ "$WIDTH" -ge 525 ] && [ "$HEIGHT" -ge 312 ] || fail "window ${WIDTH}x${HEIGHT} is smaller than the editor"

# Let it idle: the editor's refresh timer runs all the while.
sleep 2
kill -0 "$pid" 2>/dev/null || fail "the program ended while idling"

# The close button sits at the right end of the title bar.
xdotool mousemove --window "$window" $((WIDTH - 18)) 14 click 1
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    fail "still running 10 s after its close button was clicked"
fi
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status after closing"
echo "PASS: shown, idled and closed"
