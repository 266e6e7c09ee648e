#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
#   scripts/test.sh          the whole suite: every format, the 32-bit and Windows builds, the
#                            sanitizers and fuzz targets, the package (CTest labels unit, hosted,
#                            gui, windows, package, hosts)
#   scripts/test.sh --quick  the unit tier alone: engine, processor, controls, editor, presets and
#                            tools, in-process, without building any plug-in format
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Paths inside the tree count relative to it in ccache's keys: a clone elsewhere reuses the objects.
export CCACHE_BASEDIR="$ROOT"

if [ "${1:-}" = "--quick" ]; then
  bash "$ROOT/scripts/configure.sh"
  cmake --build "$ROOT/build" --target qv_unit_tier
  cd "$ROOT/build"
  exec ctest --output-on-failure --timeout 900 -j "$(nproc)" -L '^unit$'
fi

bash "$ROOT/scripts/install-deps.sh" --hosts
bash "$ROOT/scripts/configure.sh" -DQV_WINDOWS_TESTS=ON
cmake --build "$ROOT/build"
bash "$ROOT/scripts/build-vst2-i386.sh"    # the 32-bit plug-in that the i386 VST2 probe loads
bash "$ROOT/scripts/build-windows.sh" # the Windows plug-ins that tests/windows runs and inspects
bash "$ROOT/scripts/sanitizer-tests.sh"    # damaged state and threads under ASan/UBSan and TSan
bash "$ROOT/scripts/fuzz-regression.sh"    # every fuzz target over its seeds and past crash inputs
bash "$ROOT/scripts/package.sh"            # the Debian package and the Windows zip that tests/package checks
cd "$ROOT/build"
ctest --output-on-failure --timeout 900
