#!/usr/bin/env bash
# Runs each fuzz target of tests/fuzz for a while, one after another, on a working corpus that
# grows outside the repository (seeded from the committed one), and tells per target how many
# inputs it ran, the coverage it ended at and the crashes it kept.
#   fuzz-campaign.sh [SECONDS-PER-TARGET [TARGET...]]   (default 300 s, every target)
# QV_FUZZ_WORK sets the working folder (default /tmp/qv-fuzz-campaign); it is kept between runs,
# crash inputs in WORK/TARGET/crashes/. New findings worth keeping go to tests/fuzz/regressions/.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_PER_TARGET="${1:-300}"
shift || true
WORK="${QV_FUZZ_WORK:-/tmp/qv-fuzz-campaign}"
FUZZ="$ROOT/tests/fuzz"

# Not part of the test command, so it installs nothing (the build below would).
bash "$ROOT/scripts/install-deps.sh" --check || exit 1
bash "$ROOT/scripts/fuzz-regression.sh" --build-only

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

printf '%-26s %12s %8s %8s %8s\n' target executions cov ft crashes
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
    for dir in "$FUZZ"/corpus/*/; do TARGETS+=("$(basename "$dir")"); done
fi
for target in "${TARGETS[@]}"; do
    dir="$FUZZ/corpus/$target/"
    mkdir -p "$WORK/$target/corpus" "$WORK/$target/crashes"
    cp -n "$dir"* "$WORK/$target/corpus/"
    log="$WORK/$target/last-run.log"
    # A crash ends the target's run early; its input is kept and the next target goes on.
    nice -n 10 "$ROOT/build-fuzz/tests/fuzz/$target" -max_total_time="$SECONDS_PER_TARGET" -timeout=30 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$WORK/$target/crashes/" \
        "$WORK/$target/corpus" >"$log" 2>&1 || true

    executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    coverage="$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1)"
    crashes="$(find "$WORK/$target/crashes" -type f | wc -l)"
    printf '%-26s %12s %8s %8s %8s\n' "$target" "${executions:-?}" \
        "$(echo "$coverage" | awk '{print $2}')" "$(echo "$coverage" | awk '{print $4}')" "$crashes"
    # What was found, and where: the report's first line and its top frames outside the runtimes.
    if [ "$crashes" -gt 0 ]; then
        grep -m 1 -E '==fuzz== broken|runtime error|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)' "$log" \
            | sed 's/^/    /'
        grep -E '^ +#[0-9]+ ' "$log" | grep -vE 'fuzzer::|__sanitizer|__ubsan|__asan|__lsan|libc\.so|__libc_start| in main |abort|raise|pthread_kill' \
            | head -n 4 | sed -E 's/ \(BuildId: [0-9a-f]+\)//; s/^ +/      /'
    fi
done
echo "working corpora, logs and crash inputs: $WORK"
