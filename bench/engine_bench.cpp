#include "engineSettings.h"

#include "BlockTimer.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace
{
constexpr int blockSize = 256;
constexpr std::size_t noiseFrames = 1 << 16;

// Each block of noise is copied into two channel buffers and processed there in place, as the
// processor does with its wet buffers; the copy stays in the per-frame figure.
void processBlocks (benchmark::State& state, engineBench::Setting setting)
{
    engineBench::flushDenormals();

    static const auto noise = engineBench::whiteNoise (noiseFrames);
    std::vector<float> left (blockSize), right (blockSize);

    qDelaySyncCS engine;
    engineBench::apply (engine, setting);

    std::size_t position = 0;
    const auto runBlock = [&]
    {
        std::copy_n (noise.left.begin() + static_cast<std::ptrdiff_t> (position), blockSize, left.begin());
        std::copy_n (noise.right.begin() + static_cast<std::ptrdiff_t> (position), blockSize, right.begin());
        engine.processBlock (left.data(), right.data(), blockSize);
        position = (position + blockSize) & (noiseFrames - 1);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        benchmark::ClobberMemory();
    };

    benchTiming::timeBlocks (state, blockSize, runBlock);
}
} // namespace

BENCHMARK_CAPTURE (processBlocks, default, engineBench::Setting::standard);
BENCHMARK_CAPTURE (processBlocks, heavy, engineBench::Setting::heavy);

BENCHMARK_MAIN();
