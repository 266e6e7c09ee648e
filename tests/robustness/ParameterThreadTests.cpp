// The message thread sets every parameter through the notifying setter while the audio thread
// processes and automates: built under ThreadSanitizer too (scripts/sanitizer-tests.sh).
#include "RunningAudio.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdio>

namespace
{
constexpr int rounds = 500;

// A host's listener: hears every notified change, on whichever thread it is made.
class NotificationLog final : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        ++count;
        last[size_t (index)].store (value);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { }

    std::atomic<int> count { 0 };
    std::array<std::atomic<float>, ParameterTable::numParameters> last {};
};

float messageValue (int round, int index)
{
    return float ((round * ParameterTable::numParameters + index) % 1001) / 1000.0f;
}
} // namespace

TEST (ParameterThreads, MessageThreadNotifiesWhileTheAudioThreadAutomates)
{
    ASSERT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());

    QVPluginAudioProcessor p;
    p.prepareToPlay (48000.0, 32);
    NotificationLog log;
    p.addListener (&log);

    // Host automation arrives on the audio thread, between blocks; every value read there is one
    // that somebody wrote.
    juce::Random random (11);
    std::atomic<long long> automated { 0 }, strange { 0 };
    const auto automate = [&]
    {
        for (int k = random.nextInt (4); k > 0; --k, ++automated)
            p.setParameter (random.nextInt (ParameterTable::numParameters), random.nextFloat());
        for (int i = 0; i < ParameterTable::numParameters; ++i)
        {
            const float v = p.getParameter (i);
            strange += ! (v >= 0.0f && v <= 1.0f);
        }
    };
    long long blocks = 0, notFinite = 0;
    {
        RunningAudio audio (p, 32, automate);
        audio.waitForBlocks (1);
        for (int round = 0; round < rounds; ++round)
            for (int i = 0; i < ParameterTable::numParameters; ++i)
                p.getParameters()[i]->setValueNotifyingHost (messageValue (round, i));
        audio.waitForBlocks (100);
        blocks = audio.blocks();
        notFinite = audio.samplesNotFinite();
    }
    p.removeListener (&log);

    EXPECT_EQ (log.count.load(), rounds * ParameterTable::numParameters)
        << "the audio thread's automation notifies no one";
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        EXPECT_EQ (log.last[size_t (i)].load(), messageValue (rounds - 1, i)) << i;
    EXPECT_EQ (notFinite, 0);
    EXPECT_EQ (strange.load(), 0) << "a value read that nobody wrote";
    std::printf ("[  FIGURES ] %d notifying sets on the message thread; %lld blocks of 32 and %lld automated "
                 "values on the audio thread\n",
                 rounds * ParameterTable::numParameters, blocks, automated.load());
}
