#pragma once

#include "qDelay.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>

namespace benchTiming
{
// CPU time like the benchmark's own figure, so a busy machine inflates it less than wall time.
inline double threadCpuNanoseconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) * 1e9 + static_cast<double> (t.tv_nsec);
}

// Runs one block per iteration after filling every delay line once (the first pass through
// calloc'd memory pays page faults), and reports frames per second and ns per frame. Timed
// here: an inverted rate counter would print nanoseconds with a seconds unit.
template <typename RunBlock> void timeBlocks (benchmark::State& state, int framesPerBlock, RunBlock&& runBlock)
{
    for (int i = 0; i < qDelay::capacity / framesPerBlock + 1; ++i)
        runBlock();

    const auto start = threadCpuNanoseconds();
    for (auto _ : state)
        runBlock();
    const auto elapsed = threadCpuNanoseconds() - start;

    const auto frames = static_cast<double> (state.iterations()) * framesPerBlock;
    state.SetItemsProcessed (static_cast<std::int64_t> (frames));
    state.counters["ns_per_frame"] = elapsed / frames;
}
} // namespace benchTiming
