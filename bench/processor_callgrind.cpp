// Runs the processor for a fixed number of frames in blocks of a given size, so that callgrind can
// count instructions per host call.
//
//   valgrind --tool=callgrind --toggle-collect='QVPluginAudioProcessor::processBlock*'
//       --callgrind-out-file=cg.out ./processor_callgrind heavy 64 1000000   (one line)
//   callgrind_annotate cg.out | grep 'PROGRAM TOTALS'
//
// Only processBlock is collected, so the host's copy of the input stays out of the total. The
// totals at two block sizes give the fixed cost per call and the cost per frame.

#include "processor/ParameterTable.h"
#include "processor/QVPluginAudioProcessor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int maxBlockSize = 8192;

// "heavy" is the peer bench's heaviest setting (bench/peerbench/plugins.tsv).
bool apply (QVPluginAudioProcessor& p, const char* setting)
{
    if (std::strcmp (setting, "default") == 0)
        return true;
    if (std::strcmp (setting, "heavy") != 0)
        return false;
    using P = ParameterTable;
    for (const int index :
         { P::delaySyncButton, P::pingPongModeButton, P::filterOnButton, P::filterLPButton, P::filterHPButton,
           P::filterBPButton, P::filterOnButtonB, P::filterLPButtonB, P::filterHPButtonB, P::filterBPButtonB })
        p.setParameter (index, 1.0f);
    for (const auto& [index, v] : { std::pair { P::feedbackLeft, 0.9f },
                                    { P::feedbackRight, 0.9f },
                                    { P::delayLeft, 0.5f },
                                    { P::delayRight, 0.5f },
                                    { P::filterFreqLeft, 0.5f },
                                    { P::filterFreqRight, 0.5f },
                                    { P::filterResLeft, 0.5f },
                                    { P::filterResRight, 0.5f } })
        p.setParameter (index, v);
    return true;
}
} // namespace

__attribute__ ((noinline)) float runBlocks (QVPluginAudioProcessor& processor, const juce::AudioBuffer<float>& input,
                                            juce::AudioBuffer<float>& buffer, long blocks)
{
    juce::MidiBuffer midi;
    float sum = 0.0f;
    for (long b = 0; b < blocks; ++b)
    {
        buffer.makeCopyOf (input, true);
        processor.processBlock (buffer, midi);
        sum += buffer.getSample (0, 0);
    }
    return sum;
}

int main (int argc, char** argv)
{
    const int blockSize = argc > 2 ? std::atoi (argv[2]) : 256;
    const long frames = argc > 3 ? std::strtol (argv[3], nullptr, 10) : 1000000;
    QVPluginAudioProcessor processor;
    if (argc < 2 || ! apply (processor, argv[1]) || blockSize < 1 || blockSize > maxBlockSize || frames < blockSize)
    {
        std::fprintf (stderr, "usage: %s default|heavy [block size 1..%d] [frames]\n", argv[0], maxBlockSize);
        return 2;
    }

#if defined(__SSE__)
    _mm_setcsr (_mm_getcsr() | 0x8040);
#endif
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> input (2, blockSize), buffer (2, blockSize);
    std::mt19937 rng (20240611);
    std::uniform_real_distribution<float> noise (-0.25f, 0.25f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (ch, i, noise (rng));

    // Untimed blocks first, so that the settings have settled.
    runBlocks (processor, input, buffer, 4);
    const long blocks = frames / blockSize;
    std::printf ("%s: %ld blocks of %d frames, checksum %g\n", argv[1], blocks, blockSize,
                 static_cast<double> (runBlocks (processor, input, buffer, blocks)));
    return 0;
}
