#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/configure.sh"
cmake --build "$ROOT/build"
cd "$ROOT/build"
ctest --output-on-failure --timeout 900
