#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz in their own tree (build-fuzz: clang, libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs each once over its committed seeds and
# past crash inputs: seconds, not a search (scripts/fuzz-campaign.sh searches).
#   fuzz-regression.sh [--build-only]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-fuzz"
FUZZ="$ROOT/tests/fuzz"

bash "$ROOT/scripts/install-deps.sh"
# With the tests: scripts/sanitizer-tests.sh builds its ASan and UBSan tests in this tree too.
CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQV_BUILD_TESTS=ON -DQV_FUZZ=ON -DQV_SANITIZE=fuzzer-no-link,address,undefined >/dev/null
# The build's progress lines are left out; its warnings and errors, and its failure, are not.
nice -n 10 cmake --build "$BUILD" --target qv_fuzz_targets | { grep -vE "^\[[0-9]+/[0-9]+\] " || true; }
if [ "${1:-}" = "--build-only" ]; then
    exit 0
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

passed=0
failed=0
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
for dir in "$FUZZ"/corpus/*/; do
    target="$(basename "$dir")"
    inputs=("$dir"*)
    if [ -d "$FUZZ/regressions/$target" ]; then
        inputs+=("$FUZZ/regressions/$target"/*)
    fi
    # Given files rather than folders, libFuzzer runs each once and writes nothing.
    if nice -n 10 "$BUILD/tests/fuzz/$target" -timeout=60 -rss_limit_mb=4096 "${inputs[@]}" >"$log" 2>&1; then
        echo "PASS $target (${#inputs[@]} inputs)"
        passed=$((passed + 1))
    else
        echo "FAIL $target"
        grep -E '^(==fuzz==|SUMMARY:|Running: )|ERROR: ' "$log" | tail -n 8 | sed 's/^/    /'
        failed=$((failed + 1))
    fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
