#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/configure.sh" -DQV_WINDOWS_TESTS=ON
cmake --build "$ROOT/build"
bash "$ROOT/scripts/build-vst2-i386.sh"    # the 32-bit plug-in that the i386 VST2 probe loads
bash "$ROOT/scripts/build-vst2-windows.sh" # the Windows DLLs that tests/windows runs and inspects
bash "$ROOT/scripts/sanitizer-tests.sh"    # damaged state and threads under ASan/UBSan and TSan
bash "$ROOT/scripts/package.sh"            # the Debian package and the Windows zip that tests/package checks
cd "$ROOT/build"
ctest --output-on-failure --timeout 900
