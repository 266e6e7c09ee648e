#include "engineSettings.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace
{
constexpr int blockSize = 512;
constexpr std::size_t noiseFrames = 1 << 16;

// CPU time like the benchmark's own figure, so a busy machine inflates it less than wall time.
double threadCpuNanoseconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) * 1e9 + static_cast<double> (t.tv_nsec);
}

// Frames are fed one by one through a local pair, as the processor does, a block per iteration
// so that the loop bookkeeping stays out of the per-frame figure.
void processFrames (benchmark::State& state, engineBench::Setting setting)
{
    engineBench::flushDenormals();

    static const auto noise = engineBench::whiteNoise (noiseFrames);
    std::vector<float> out (2 * blockSize);

    qDelaySyncCS engine;
    engineBench::apply (engine, setting);

    std::size_t position = 0;
    const auto runBlock = [&]
    {
        for (int i = 0; i < blockSize; ++i)
        {
            float frame[2] = { noise[2 * position], noise[2 * position + 1] };
            engine.processFrame (frame, 2);
            out[static_cast<std::size_t> (2 * i)] = frame[0];
            out[static_cast<std::size_t> (2 * i + 1)] = frame[1];
            position = (position + 1) & (noiseFrames - 1);
        }
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    };

    // Fill every delay line once: the first pass through calloc'd memory pays page faults.
    for (int i = 0; i < qDelay::capacity / blockSize + 1; ++i)
        runBlock();

    // Timed here too: an inverted rate counter would print nanoseconds with a seconds unit.
    const auto start = threadCpuNanoseconds();
    for (auto _ : state)
        runBlock();
    const auto elapsed = threadCpuNanoseconds() - start;

    const auto frames = static_cast<double> (state.iterations()) * blockSize;
    state.SetItemsProcessed (static_cast<int64_t> (frames));
    state.counters["ns_per_frame"] = elapsed / frames;
}
} // namespace

BENCHMARK_CAPTURE (processFrames, default, engineBench::Setting::standard);
BENCHMARK_CAPTURE (processFrames, heavy, engineBench::Setting::heavy);

BENCHMARK_MAIN();
