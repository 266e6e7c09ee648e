// Values outside 0..1 keep the laws they have inside it, even after a host sent values that are
// not numbers at all; state documents carry such values in as they are, and the audio recovers
// from them.
#include "AudioChecks.h"
#include "TestSeed.h"
#include "processor/QVPluginAudioProcessor.h"
#include "processor/StateDocumentWriter.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <tuple>
#include <vector>

namespace
{
using P = ParameterTable;
using Settings = std::vector<std::pair<int, float>>;

// At this rate the echoes' 10 ms left delay is 480 samples, and 1.5 s is 72000 samples.
constexpr double rate = 48000.0;
// Every length run here splits into blocks of this size, and the last block may be shorter.
constexpr int blockSize = 64;

// Applied in order, so a later entry for the same index wins.
void apply (QVPluginAudioProcessor& p, const Settings& settings)
{
    for (const auto& [index, value] : settings)
        p.setParameter (index, value);
}

// Processes the buffer in place as stereo views of up to blockSize samples, so audio must have two
// channels. A window of 1987 samples runs as 31 blocks of 64 and one block of 3.
void run (QVPluginAudioProcessor& p, juce::AudioBuffer<float>& audio)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start,
                                        std::min (blockSize, audio.getNumSamples() - start));
        p.processBlock (block, midi);
    }
}

// Peak 0.5, the input peak that the OutputBound below is built for.
juce::AudioBuffer<float> noise (int length, std::mt19937_64& random)
{
    juce::AudioBuffer<float> audio (2, length);
    fillNoise (audio, random, 0.5f);
    return audio;
}

juce::AudioBuffer<float> silence (int length)
{
    juce::AudioBuffer<float> audio (2, length);
    audio.clear();
    return audio;
}

// Plain echoes: left 10 ms, right 20 ms, no filters, no feedback, dry and wet at half level.
const Settings echoes = {
    { P::delayLeft, 0.01f },      { P::delayRight, 0.02f },  { P::filterOnButton, 0.0f },
    { P::filterOnButtonB, 0.0f }, { P::feedbackLeft, 0.0f }, { P::feedbackRight, 0.0f },
};

using Expected = std::vector<std::tuple<int, int, float>>; // channel, sample, value

// Only the expected samples sound, each at its value.
::testing::AssertionResult soundsOnlyAt (const juce::AudioBuffer<float>& out, const Expected& expected)
{
    for (int ch = 0; ch < 2; ++ch)
    {
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            // A sample that is not listed must be 0. If a position is listed twice, the last entry
            // wins.
            float value = 0.0f;
            for (const auto& [c, at, v] : expected)
                value = c == ch && at == i ? v : value;
            // The tolerance is 1e-6 × (1 + |v|): 1.5e-6 around 0.5 and 1e-6 around silence. The
            // test is written as a negated ≤, so a NaN sample fails.
            if (! (std::fabs (out.getSample (ch, i) - value) <= 1.0e-6f * (1.0f + std::fabs (value))))
                return ::testing::AssertionFailure()
                    << "channel " << ch << " sample " << i << " is " << out.getSample (ch, i) << ", expected " << value;
        }
    }
    return ::testing::AssertionSuccess();
}
} // namespace

TEST (OutOfRangeValues, KeepTheirLawsAfterValuesThatAreNotNumbers)
{
    const float gainAt125 = std::pow (1.12202f, 18.0f); // 1.25 × 24 − 12 dB
    const struct
    {
        const char* what;
        Settings settings;
        Expected expected; // for an impulse of 1 on the left input at sample 0
    } laws[] = {
        { "free delay of 1.5 s", { { P::delayLeft, 1.5f } }, { { 0, 0, 0.5f }, { 0, 72000, 0.5f } } },
        { "negative delay: none", { { P::delayLeft, -0.5f } }, { { 0, 0, 1.0f } } },
        { "synced delay above 1: the whole note",
          { { P::delaySyncButton, 1.0f }, { P::delayLeft, 1.7f } },
          { { 0, 0, 0.5f }, { 0, 96000, 0.5f } } },
        { "synced delay below 0: the whole note",
          { { P::delaySyncButton, 1.0f }, { P::delayLeft, -0.3f } },
          { { 0, 0, 0.5f }, { 0, 96000, 0.5f } } },
        { "pre-delay of 1.5 s", { { P::preDelayLeft, 1.5f } }, { { 0, 0, 0.5f }, { 0, 72480, 0.5f } } },
        { "feedback 1.5: every repeat louder",
          { { P::feedbackLeft, 1.5f } },
          { { 0, 0, 0.5f }, { 0, 480, 0.5f }, { 0, 961, 0.75f }, { 0, 1442, 1.125f }, { 0, 1923, 1.6875f } } },
        { "feedback -0.5: repeats of alternating sign",
          { { P::feedbackLeft, -0.5f } },
          { { 0, 0, 0.5f }, { 0, 480, 0.5f }, { 0, 961, -0.25f }, { 0, 1442, 0.125f }, { 0, 1923, -0.0625f } } },
        { "mix 1.5", { { P::mixLeft, 1.5f } }, { { 0, 0, -0.5f }, { 0, 480, 1.5f } } },
        { "output 1.25: +18 dB",
          { { P::outputLeft, 1.25f } },
          { { 0, 0, 0.5f * gainAt125 }, { 0, 480, 0.5f * gainAt125 } } },
        { "pan 2: the left echo inverted on the left, doubled on the right",
          { { P::panLeft, 2.0f } },
          { { 0, 0, 0.5f }, { 0, 480, -0.5f }, { 1, 480, 1.0f } } },
        { "effect switch at 2: off", { { P::onButton, 2.0f } }, { { 0, 0, 1.0f } } },
        { "left input select at -0.25: on",
          { { P::leftSelButton, -0.25f } },
          { { 0, 0, 0.5f }, { 0, 480, 0.5f }, { 1, 0, 0.5f }, { 1, 960, 0.5f } } },
        { "right input select at 7: on", { { P::rightSelButton, 7.0f } }, {} },
    };

    // One generator serves all laws, so each law gets different noise.
    std::mt19937_64 random (testSeed());
    for (const auto& law : laws)
    {
        SCOPED_TRACE (law.what);
        // A fresh processor for each law, so no law inherits another law's state.
        QVPluginAudioProcessor p;
        p.prepareToPlay (rate, blockSize);
        apply (p, echoes);

        // First the same parameters as values that are no numbers, with audio running.
        for (const auto& [index, value] : law.settings)
            p.setParameter (index, std::numeric_limits<float>::quiet_NaN());
        auto episode = noise (4800, random);
        run (p, episode);

        // Then a flush longer than any delay here, and a block for the settings that apply a
        // block late.
        for (const auto& [index, value] : law.settings)
            p.setParameter (index, ParameterTable::entries[size_t (index)].defaultValue);
        apply (p, echoes);
        // Twice the longest delay used by any law here, the pre-delay law's 72480 samples.
        auto flush = silence (2 * 72480);
        run (p, flush);
        apply (p, law.settings);
        auto settle = silence (blockSize);
        run (p, settle);

        // The window reaches one block past the latest expected sample: for the pre-delay law that
        // is 72480 + 64 = 72544 samples.
        int length = blockSize;
        for (const auto& [ch, at, v] : law.expected)
            length = std::max (length, at + blockSize);
        auto window = silence (length);
        // The impulse is 1 on the left at sample 0, with the right input silent.
        window.setSample (0, 0, 1.0f);
        run (p, window);
        EXPECT_TRUE (soundsOnlyAt (window, law.expected));
    }
}

TEST (OutOfRangeValues, StateDocumentsCarryThemInAndTheAudioRecovers)
{
    // Extremes written into the document, among them a value near FLT_MAX, a large negative, the
    // subnormal 1e-40 and negative zero. Each must come back as written.
    const std::pair<const char*, float> values[] = {
        { "fFeedbackLeft", 3.4e38f }, { "fFilterResLeft", -1.0e30f }, { "fMixLeft", 1.5f },
        { "fPanRight", -2.0f },       { "fDelayLeft", 1.0e-40f },     { "fPanLeft", -0.0f },
        { "fFilterFreqRight", 7.0f }, { "fOutputRight", 1.0e30f },
    };
    // Not finite as 32-bit floats: each falls back to the live value.
    const std::pair<const char*, const char*> unreadable[] = { { "fOutputLeft", "nan" },
                                                               { "fFeedbackRight", "1e39" },
                                                               { "fFilterResRight", "-inf" } };

    std::mt19937_64 random (testSeed());
    for (const bool bank : { true, false })
    {
        SCOPED_TRACE (bank ? "bank document" : "program document");
        // A fresh processor, so its live values, which are the fallback for unreadable text, are
        // the defaults checked below.
        QVPluginAudioProcessor p;
        p.prepareToPlay (rate, blockSize);
        juce::MemoryBlock sane;
        // The sane document is saved from the defaults before anything changes, and it is restored
        // later.
        bank ? p.getStateInformation (sane) : p.getCurrentProgramStateInformation (sane);

        auto xml = juce::AudioProcessor::getXmlFromBinary (sane.getData(), int (sane.getSize()));
        ASSERT_NE (xml, nullptr);
        // Bank attributes carry the suffix 0, while program attributes have none.
        const juce::String suffix = bank ? "0" : "";
        for (const auto& [name, value] : values)
            xml->setAttribute (name + suffix, StateDocumentWriter::numberText (value));
        for (const auto& [name, text] : unreadable)
            xml->setAttribute (name + suffix, text);
        juce::MemoryBlock hostile;
        // Re-encoded in the binary form that the restore methods read.
        juce::AudioProcessor::copyXmlToBinary (*xml, hostile);

        bank ? p.setStateInformation (hostile.getData(), int (hostile.getSize()))
             : p.setCurrentProgramStateInformation (hostile.getData(), int (hostile.getSize()));
        for (const auto& [name, value] : values)
            EXPECT_EQ (p.getParameter (P::indexOf (name)), value) << name;
        for (const auto& [name, text] : unreadable)
            EXPECT_EQ (p.getParameter (P::indexOf (name)),
                       ParameterTable::entries[size_t (P::indexOf (name))].defaultValue)
                << name;

        // One second of noise at 48 kHz runs with the hostile values live.
        auto loud = noise (48000, random);
        run (p, loud);

        // Goes back to the sane document, then runs a second of noise so the echoes of the hostile
        // run can decay.
        bank ? p.setStateInformation (sane.getData(), int (sane.getSize()))
             : p.setCurrentProgramStateInformation (sane.getData(), int (sane.getSize()));
        auto decay = noise (48000, random);
        run (p, decay);
        // Only these last 4800 samples are checked.
        auto after = noise (4800, random);
        run (p, after);
        OutputBound bound (0.5f);
        // One block of defaults with input peak 0.5 bounds what the recovered processor may
        // output.
        bound.addBlock (defaultValues(), after.getNumSamples(), rate);
        EXPECT_TRUE (isClean (after, bound.limit()));
    }
}
