// The audio callback must never touch the heap: every allocation entry point of this
// executable is counted while a block is processed.
#include "ProcessorTestSupport.h"

#include "tests/common/AllocationCounter.h"

TEST (AudioThread, ProcessBlockNeverAllocates)
{
    // Without the counting hooks a count of zero would prove nothing, so the test stops here.
    ASSERT_TRUE (AllocationCounter::isInPlace());

    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const int blockSize : { 1, 64, 512, 4096 })
        {
            // A fresh processor for each rate and size, built and prepared before counting starts,
            // so only the processing of blocks is measured.
            QVPluginAudioProcessor p;
            TestPlayHead head;
            p.setPlayHead (&head);
            p.prepareToPlay (rate, blockSize);
            setParameters (p,
                           { { "fDelaySyncButton", 1.0f },
                             { "fPingPongModeButton", 1.0f },
                             { "fFeedbackLeft", 0.9f },
                             { "fFilterHPButton", 1.0f },
                             { "fFilterBPButton", 1.0f },
                             { "fDelayLeft", 0.5f } });
            // Buffer, MIDI buffer and generator are made outside the counted span; refilling the
            // buffer later only writes into memory it already holds.
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            juce::Random random (7);
            AllocationCounter::startCounting();
            // Eight blocks, so settings that reach the engine a block or two late are applied
            // while counting too.
            for (int b = 0; b < 8; ++b)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (ch, i, random.nextFloat() - 0.5f);
                p.processBlock (buffer, midi);
            }
            EXPECT_EQ (AllocationCounter::stopCounting(), 0) << rate << " Hz, blocks of " << blockSize;
        }
    }
}
