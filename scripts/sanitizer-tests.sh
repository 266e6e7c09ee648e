#!/usr/bin/env bash
# Builds the state and concurrency tests with AddressSanitizer + UndefinedBehaviorSanitizer and
# with ThreadSanitizer, and runs them. The first pair share the fuzz targets' tree (build-fuzz:
# clang, with libFuzzer's coverage too), so the plug-in's code and JUCE's are built with them
# once; ThreadSanitizer has a tree of its own.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# run_tree DIR SANITIZERS [CMAKE-OPTION...] -- TEST... where each TEST is the executable's path in
# the tree, a colon and the gtest filter to run it with.
run_tree() {
    local dir="$1" sanitizers="$2"
    shift 2
    local options=()
    while [ "$1" != "--" ]; do
        options+=("$1")
        shift
    done
    shift
    cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DQV_BUILD_TESTS=ON -DQV_SANITIZE="$sanitizers" "${options[@]}" >/dev/null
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
# Configured as scripts/fuzz-regression.sh configures it.
CC=clang-14 CXX=clang++-14 run_tree build-fuzz fuzzer-no-link,address,undefined -DQV_FUZZ=ON -- \
    'tests/processor/state_stress_tests:*'
run_tree build-tsan thread -- 'tests/processor/state_stress_tests:Concurrency.*' \
    'tests/robustness/thread_robustness_tests:*'
