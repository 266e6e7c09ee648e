#include "engineSettings.h"

#include "BlockTimer.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int blockSize = 512;
constexpr std::size_t noiseFrames = 1 << 16;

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

    benchTiming::timeBlocks (state, blockSize, runBlock);
}
} // namespace

BENCHMARK_CAPTURE (processFrames, default, engineBench::Setting::standard);
BENCHMARK_CAPTURE (processFrames, heavy, engineBench::Setting::heavy);

BENCHMARK_MAIN();
