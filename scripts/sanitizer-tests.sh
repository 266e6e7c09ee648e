#!/usr/bin/env bash
# Builds the state and concurrency tests with AddressSanitizer + UndefinedBehaviorSanitizer and
# with ThreadSanitizer, each in its own tree, and runs them.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# run_tree DIR SANITIZERS TEST... where each TEST is the executable's path in the tree, a colon
# and the gtest filter to run it with.
run_tree() {
    local dir="$1" sanitizers="$2"
    shift 2
    cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQV_BUILD_TESTS=ON -DQV_SANITIZE="$sanitizers" >/dev/null
    local test path filter
    for test in "$@"; do
        path="${test%%:*}"
        filter="${test#*:}"
        cmake --build "$ROOT/$dir" --target "$(basename "$path")"
        echo "== $sanitizers: $(basename "$path")"
        "$ROOT/$dir/$path" --gtest_filter="$filter"
    done
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
run_tree build-asan address,undefined 'tests/processor/state_stress_tests:*'
run_tree build-tsan thread 'tests/processor/state_stress_tests:Concurrency.*' \
    'tests/robustness/thread_robustness_tests:*'
