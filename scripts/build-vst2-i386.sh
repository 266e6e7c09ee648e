#!/usr/bin/env bash
# Installs what is missing and builds the 32-bit VST 2.4 plug-in alone, in build-i386/.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$ROOT/build-i386" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/i386-linux.cmake" -DQV_VST2_ONLY=ON >/dev/null
cmake --build "$ROOT/build-i386" --target QVDelayZT_VST
