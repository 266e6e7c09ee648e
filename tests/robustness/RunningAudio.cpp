/*
 * Runs a processor on a thread of its own from construction until destruction, feeding it blocks
 * of stereo noise between calls of beforeEachBlock. The block count and the count of output
 * samples that are not finite are atomics, so the test thread can read them while audio runs.
 */
#include "RunningAudio.h"

#include <cmath>

// The thread starts inside this initializer; it can read running and the counters at once because
// they are declared before thread and so are initialized first.
RunningAudio::RunningAudio (QVPluginAudioProcessor& processor, int blockSize, std::function<void()> beforeEachBlock)
    : thread (
        [this, &processor, blockSize, beforeEachBlock]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            // A fixed seed, so every instance feeds the same noise.
            juce::Random random (3);
            while (running.load())
            {
                if (beforeEachBlock)
                    beforeEachBlock();
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (ch, i, random.nextFloat() - 0.5f);
                processor.processBlock (buffer, midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        notFinite += ! std::isfinite (buffer.getSample (ch, i));
                ++processed;
            }
        })
{
}

RunningAudio::~RunningAudio()
{
    running = false;
    // The join waits for the block in flight, so the processor is not touched once destruction
    // returns.
    thread.join();
}

void RunningAudio::waitForBlocks (long long count) const
{
    while (processed.load() < count)
        std::this_thread::yield();
}
