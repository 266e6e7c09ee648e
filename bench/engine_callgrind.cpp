// Runs the engine for a fixed number of frames so that callgrind can count instructions.
//
//   valgrind --tool=callgrind --toggle-collect='*runFrames*' --callgrind-out-file=cg.out ./engine_callgrind heavy
//   1000000 callgrind_annotate cg.out | grep 'PROGRAM TOTALS'
//
// Only runFrames is collected, so the Ir total divided by the frame count (1000000 here) is the
// number of instructions per stereo frame, including the copy in and out of the frame pair.

#include "engineSettings.h"

#include <cstdio>
#include <cstdlib>

__attribute__ ((noinline)) float runFrames (qDelaySyncCS& engine, const std::vector<float>& noise, long frames)
{
    const auto noiseFrames = noise.size() / 2;
    float sum = 0.0f;
    std::size_t position = 0;

    for (long n = 0; n < frames; ++n)
    {
        float frame[2] = { noise[2 * position], noise[2 * position + 1] };
        engine.processFrame (frame, 2);
        sum += frame[0] + frame[1];
        if (++position == noiseFrames)
            position = 0;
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
    const auto noise = engineBench::whiteNoise (1 << 16);
    qDelaySyncCS engine;
    engineBench::apply (engine, setting);

    // Printing the sum keeps the work observable.
    std::printf ("%s: %ld frames, checksum %g\n", argv[1], frames,
                 static_cast<double> (runFrames (engine, noise, frames)));
    return 0;
}
