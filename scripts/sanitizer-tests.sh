#!/usr/bin/env bash
# Builds the state and concurrency tests with AddressSanitizer + UndefinedBehaviorSanitizer and
# with ThreadSanitizer, each in its own tree, and runs them.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

run_tree() {
    local dir="$1" sanitizers="$2" filter="$3"
    cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQV_BUILD_TESTS=ON -DQV_SANITIZE="$sanitizers" >/dev/null
    cmake --build "$ROOT/$dir" --target state_stress_tests
    echo "== $sanitizers: state_stress_tests"
    "$ROOT/$dir/tests/processor/state_stress_tests" --gtest_filter="$filter"
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
run_tree build-asan address,undefined '*'
run_tree build-tsan thread 'Concurrency.*'
