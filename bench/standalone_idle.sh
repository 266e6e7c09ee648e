#!/usr/bin/env bash
# CPU time of the Standalone program idling for 10 s with its editor open, on a virtual display.
# Usage: bench/standalone_idle.sh [STANDALONE_BINARY]   (run scripts/configure.sh and build first)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
app="${1:-$ROOT/build/QVDelayZT_artefacts/Release/Standalone/QV-Delay ZT}"

measure() {
    HOME="$(mktemp -d)"
    export HOME
    "$app" >/dev/null 2>&1 &
    local pid=$! ticks=$(getconf CLK_TCK)
    until xdotool search --onlyvisible --name '^QV-Delay ZT$' >/dev/null 2>&1; do sleep 0.1; done
    sleep 2 # past start-up
    cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
    local before after
    before=$(cpu)
    sleep 10
    after=$(cpu)
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    rm -rf "$HOME"
    awk -v t="$((after - before))" -v hz="$ticks" \
        'BEGIN { printf "Standalone, editor open, 10 s idle: %.0f ms of CPU time (%.2f %% of one core)\n", t * 1000 / hz, t * 10 / hz }'
}

export -f measure
export app
bash "$ROOT/tests/common/with-xvfb.sh" bash -c measure
