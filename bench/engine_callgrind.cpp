// Runs the engine for a fixed number of frames, in blocks of 256, so that callgrind can count
// instructions.
//
//   valgrind --tool=callgrind --toggle-collect='*runBlocks*' --callgrind-out-file=cg.out ./engine_callgrind heavy
//   1000000 callgrind_annotate cg.out | grep 'PROGRAM TOTALS'
//
// Only runBlocks is collected, so the Ir total divided by the frame count (1000000 here) is the
// number of instructions per stereo frame, including the copy into the channel buffers and the sum.

#include "engineSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr int blockSize = 256;
constexpr std::size_t noiseFrames = 1 << 16;
static_assert (noiseFrames % blockSize == 0, "blocks never straddle the end of the noise");
} // namespace

__attribute__ ((noinline)) float runBlocks (qDelaySyncCS& engine, const engineBench::Noise& noise, long frames)
{
    float left[blockSize], right[blockSize];
    float sum = 0.0f;
    std::size_t position = 0;

    for (long done = 0; done < frames; done += blockSize)
    {
        const int n = static_cast<int> (std::min<long> (blockSize, frames - done));
        std::copy_n (noise.left.begin() + static_cast<std::ptrdiff_t> (position), n, left);
        std::copy_n (noise.right.begin() + static_cast<std::ptrdiff_t> (position), n, right);
        engine.processBlock (left, right, n);
        for (int i = 0; i < n; ++i)
            sum += left[i] + right[i];
        position = (position + blockSize) % noiseFrames;
    }
    return sum;
}

int main (int argc, char** argv)
{
    engineBench::Setting setting;
    if (argc < 2 || ! engineBench::parseSetting (argv[1], setting))
    {
        std::fprintf (stderr, "usage: %s default|heavy [frames]\n", argv[0]);
        return 2;
    }
    const long frames = argc > 2 ? std::strtol (argv[2], nullptr, 10) : 1000000;
    if (frames <= 0)
    {
        std::fprintf (stderr, "frames must be positive\n");
        return 2;
    }

    engineBench::flushDenormals();
    const auto noise = engineBench::whiteNoise (noiseFrames);
    qDelaySyncCS engine;
    engineBench::apply (engine, setting);

    // Printing the sum keeps the work observable.
    std::printf ("%s: %ld frames, checksum %g\n", argv[1], frames,
                 static_cast<double> (runBlocks (engine, noise, frames)));
    return 0;
}
