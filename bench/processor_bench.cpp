// processBlock at 48 kHz in blocks of 32 to 1024 frames, default and heavy settings; reports ns per
// stereo frame.

#include "processor/ParameterTable.h"
#include "processor/QVPluginAudioProcessor.h"

#include "BlockTimer.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{
constexpr double sampleRate = 48000.0;

// standard leaves the processor as prepareToPlay set it up; heavy sets six buttons to 1, both
// feedbacks to 0.9 and both delays to 0.5.
enum class Setting
{
    standard,
    heavy
};

void apply (QVPluginAudioProcessor& p, Setting s)
{
    // With standard the function returns at once, so nothing is written after prepareToPlay.
    if (s != Setting::heavy)
        return;
    using P = ParameterTable;
    for (const int index : { P::filterHPButton, P::filterBPButton, P::filterHPButtonB, P::filterBPButtonB,
                             P::delaySyncButton, P::pingPongModeButton })
        p.setParameter (index, 1.0f);
    p.setParameter (P::feedbackLeft, 0.9f);
    p.setParameter (P::feedbackRight, 0.9f);
    p.setParameter (P::delayLeft, 0.5f);
    p.setParameter (P::delayRight, 0.5f);
}

// The same noise block each time; hosts copy their input too, so the copy stays in the figure.
void processBlocks (benchmark::State& state, Setting setting)
{
    const int blockSize = static_cast<int> (state.range (0));
    QVPluginAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    apply (processor, setting);

    juce::AudioBuffer<float> input (2, blockSize), buffer (2, blockSize);
    juce::MidiBuffer midi;
    // A fixed seed gives every run and every block size the same noise in -0.25 to 0.25, so
    // figures can be compared across runs.
    std::mt19937 rng (20240611);
    std::uniform_real_distribution<float> noise (-0.25f, 0.25f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (ch, i, noise (rng));

    const auto runBlock = [&]
    {
        // Each call starts from the unprocessed noise, not the processor's previous output;
        // passing true lets the copy reuse buffer's memory instead of allocating inside the timed
        // loop.
        buffer.makeCopyOf (input, true);
        processor.processBlock (buffer, midi);
        // Marks the output as used and forces memory writes, so the compiler cannot drop
        // processBlock's work as dead.
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    };

    benchTiming::timeBlocks (state, blockSize, runBlock);
}
} // namespace

// Each setting runs at four block sizes, which processBlocks reads back through state.range(0).
BENCHMARK_CAPTURE (processBlocks, default, Setting::standard)->Arg (32)->Arg (64)->Arg (256)->Arg (1024);
BENCHMARK_CAPTURE (processBlocks, heavy, Setting::heavy)->Arg (32)->Arg (64)->Arg (256)->Arg (1024);

BENCHMARK_MAIN();
