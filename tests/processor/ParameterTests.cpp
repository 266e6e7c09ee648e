/*
 * Checks the processor's 36-parameter table against an independent copy: names, defaults,
 * parameter objects and their IDs, what indices outside the table do, the two-decimal value text,
 * where setParameter stores a value, and which setter tells listeners. expectedNames and
 * expectedDefault give the table by index. Each test builds its own processor, and the state block
 * from getStateInformation shows that nothing else changed.
 */
#include "ProcessorTestSupport.h"

#include <cmath>

namespace
{
// Entry i is the name of parameter i, so the position in this array is the index the processor
// must use.
const char* const expectedNames[] = {
    "fOnButton",
    "fLeftSelButton",
    "fRightSelButton",
    "fStereoSelButton",
    "fStereoModeButton",
    "fLinkModeButton",
    "fPingPongModeButton",
    "fPreDelayLeft",
    "fPreDelayRight",
    "fDelaySyncButton",
    "fDelayTripletButton",
    "fDelayDotButton",
    "fDelayLeft",
    "fDelayRight",
    "fFeedbackLeft",
    "fFeedbackRight",
    "fPanLeft",
    "fPanRight",
    "fFilterOnButton",
    "fFilterLPButton",
    "fFilterHPButton",
    "fFilterBPButton",
    "fFilterOnButtonB",
    "fFilterLPButtonB",
    "fFilterHPButtonB",
    "fFilterBPButtonB",
    "fFilterFreqLeft",
    "fFilterResLeft",
    "fFilterFreqRight",
    "fFilterResRight",
    "fMixLeft",
    "fMixRight",
    "fOutputLeft",
    "fOutputRight",
    "fVolDb",
    "fMix",
};

// Defaults by index: on, stereo selection, stereo mode and both filters on in low-pass give 1.0;
// both mixes, both outputs and fMix give 0.5; fVolDb and all the rest give 0.
float expectedDefault (int i)
{
    switch (i)
    {
        case 0:
        case 3:
        case 4:
        case 18:
        case 19:
        case 22:
        case 23:
            return 1.0f;
        case 30:
        case 31:
        case 32:
        case 33:
        case 35:
            return 0.5f;
        default:
            return 0.0f;
    }
}

// Records every parameter-change callback as an index and value pair; other change callbacks are
// ignored.
class RecordingListener final : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float v) override
    {
        changes.emplace_back (index, v);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { }
    std::vector<std::pair<int, float>> changes;
};
} // namespace

TEST (Parameters, NamesDefaultsAndObjectsFollowTheTable)
{
    QVPluginAudioProcessor p;
    ASSERT_EQ (p.getNumParameters(), 36);
    const auto& objects = p.getParameters();
    ASSERT_EQ (objects.size(), 36);

    for (int i = 0; i < 36; ++i)
    {
        SCOPED_TRACE (expectedNames[i]);
        EXPECT_EQ (p.getParameterName (i), expectedNames[i]);
        EXPECT_EQ (p.getParameter (i), expectedDefault (i));
        EXPECT_EQ (ParameterTable::indexOf (expectedNames[i]), i);

        auto* param = objects[i];
        EXPECT_EQ (param->getParameterIndex(), i);
        EXPECT_EQ (param->getName (1024), expectedNames[i]);
        // A name longer than the limit is cut, e.g. the 16 characters of "fFilterOnButtonB" become
        // "fFilterOnButton" at 15.
        EXPECT_EQ (param->getName (15), juce::String (expectedNames[i]).substring (0, 15));
        EXPECT_EQ (param->getValue(), expectedDefault (i));
        EXPECT_EQ (param->getDefaultValue(), expectedDefault (i)) << "hosts reset to the real default";
        EXPECT_EQ (param->getLabel(), "");
        EXPECT_TRUE (param->isAutomatable());
        EXPECT_TRUE (p.isParameterAutomatable (i));
        // The index as identifier: VST3 takes the bare index, LV2 this name, which sorts by index.
        auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (param);
        ASSERT_NE (withID, nullptr);
        EXPECT_EQ (withID->getParameterID(), juce::String::formatted ("p%02d", i));
    }
}

// -1, 36 and 1000 cover below, just past and far past the table; the state blocks taken before and
// after must be equal byte for byte.
TEST (Parameters, IndicesOutsideTheTableChangeNothing)
{
    QVPluginAudioProcessor p;
    juce::MemoryBlock before;
    p.getStateInformation (before);
    for (const int index : { -1, 36, 1000 })
    {
        p.setParameter (index, 0.7f);
        EXPECT_EQ (p.getParameter (index), 0.0f);
        EXPECT_EQ (p.getParameterName (index), "");
    }
    juce::MemoryBlock after;
    p.getStateInformation (after);
    EXPECT_EQ (before, after);
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ (p.getParameter (i), expectedDefault (i));
}

TEST (Parameters, TextsHaveTwoDecimalsWithHalvesAwayFromZero)
{
    // Halves round away from zero on the float as stored: 0.125f is exact and gives "0.13", while
    // 0.015f lies just below 0.015 and gives "0.01"; -0.001 gives "0.00" with no minus sign.
    const std::pair<float, const char*> cases[] = {
        { 0.125f, "0.13" }, { 0.004f, "0.00" },   { 0.5f, "0.50" },     { 1.0f, "1.00" },      { 0.0f, "0.00" },
        { 0.375f, "0.38" }, { 0.625f, "0.63" },   { -0.125f, "-0.13" }, { 0.994999f, "0.99" }, { 0.995f, "1.00" },
        { 1.5f, "1.50" },   { 12.345f, "12.35" }, { 0.015f, "0.01" },   { -0.001f, "0.00" },
    };
    QVPluginAudioProcessor p;
    for (const auto& [value, text] : cases)
    {
        p.setParameter (14, value);
        EXPECT_EQ (p.getParameterText (14), text) << value;
        EXPECT_EQ (p.getParameters()[14]->getText (value, 1024), text) << value;
    }
    // A length limit of 3 cuts "0.13" to "0.1".
    EXPECT_EQ (p.getParameters()[14]->getText (0.125f, 3), "0.1");
}

TEST (Parameters, SetParameterStoresUnclampedInProgramAndLiveValues)
{
    QVPluginAudioProcessor p;
    // Program 7 is chosen so that switching to program 0 and back shows the value was written into
    // program 7's record as well.
    p.setCurrentProgram (7);
    for (const float v : { 1.5f, -0.25f, 0.3f })
    {
        // 1.5 and -0.25 lie outside 0 to 1 and must come back unchanged.
        p.setParameter (12, v);
        EXPECT_EQ (p.getParameter (12), v);
        p.setCurrentProgram (0);
        EXPECT_NE (p.getParameter (12), v);
        p.setCurrentProgram (7);
        EXPECT_EQ (p.getParameter (12), v) << "the program record holds the value too";
    }
}

TEST (Parameters, NotifyingSetterWritesThroughAndTellsListeners)
{
    QVPluginAudioProcessor p;
    RecordingListener listener;
    p.addListener (&listener);
    // Only this setter reaches the listener; exactly one change, with index 30 and 0.8, must be
    // recorded.
    p.getParameters()[30]->setValueNotifyingHost (0.8f);
    p.setParameter (31, 0.2f); // host automation: nobody is told
    p.removeListener (&listener);

    EXPECT_EQ (p.getParameter (30), 0.8f);
    EXPECT_EQ (p.getParameter (31), 0.2f);
    ASSERT_EQ (listener.changes.size(), 1u);
    EXPECT_EQ (listener.changes[0], std::make_pair (30, 0.8f));
}
