// The arrow keys on a knob and what a screen reader reads from the knobs and displays, without
// a display: the writes go through the same handler and rules as a drag, but carry the value the
// knob shows after the key, and every value text is the one its label shows after a refresh.
#include "EditorTestSupport.h"

#include <cstring>

using Editor = QVPluginAudioProcessorEditor;

namespace
{
const Settings synced { { "fDelaySyncButton", 1.0f } };

const juce::KeyPress up (juce::KeyPress::upKey), down (juce::KeyPress::downKey), left (juce::KeyPress::leftKey),
    right (juce::KeyPress::rightKey);

// The knobs that step by a hundredth (the synced delay knobs step a note) on one side.
std::vector<KnobCase> hundredthKnobs (bool leftSide)
{
    std::vector<KnobCase> knobs;
    for (const auto& k : everyKnob())
        if (std::strstr (k.name, "Sync") == nullptr && (k.alsoWhenLinked != nullptr) == leftSide)
            knobs.push_back (k);
    return knobs;
}

class ArrowKeys : public EditorTest, public ::testing::WithParamInterface<std::tuple<KnobCase, bool>>
{
};

// Up and right one hundredth up, down and left one down, each written at once with the knob's new
// value, and the right-hand side too while linked, as a drag writes.
TEST_P (ArrowKeys, StepAHundredthAndWriteLikeADrag)
{
    const auto& [c, isLinked] = GetParam();
    auto& e = open ((isLinked ? linked : Settings {}) + Settings { { c.parameter, 0.35f } });
    tick();
    const auto knob = c.get (e);
    ParameterLog log (processor);

    const std::pair<juce::KeyPress, float> presses[] = {
        { up, 0.36f }, { right, 0.37f }, { down, 0.36f }, { left, 0.35f }, { left, 0.34f }
    };
    Writes expected;
    for (const auto& [key, value] : presses)
    {
        EXPECT_TRUE (knob.slider->keyPressed (key));
        expected.push_back ({ c.parameter, value });
        if (isLinked && c.alsoWhenLinked != nullptr)
            expected.push_back ({ c.alsoWhenLinked, value });
    }
    EXPECT_EQ (log.writes, expected);

    // The parameter holds what the knob shows, so the refresh leaves the knob where it is.
    tick();
    EXPECT_FLOAT_EQ (static_cast<float> (knob.strip->value), 0.34f);
}

INSTANTIATE_TEST_SUITE_P (Left, ArrowKeys,
                          ::testing::Combine (::testing::ValuesIn (hundredthKnobs (true)), ::testing::Bool()));

// Hidden while linked, so only in stereo mode.
INSTANTIATE_TEST_SUITE_P (Right, ArrowKeys,
                          ::testing::Combine (::testing::ValuesIn (hundredthKnobs (false)), ::testing::Values (false)));

using Keys = EditorTest;

TEST_F (Keys, AKnobStopsAtItsEndsWithoutWritingAndLeavesOtherKeysAlone)
{
    auto& e = open ({ { "fFeedbackLeft", 1.0f }, { "fFeedbackRight", 0.0f } });
    tick();
    ParameterLog log (processor);

    EXPECT_TRUE (e.feedbackKnobLeft->keyPressed (up));
    EXPECT_TRUE (e.feedbackKnobRight->keyPressed (down));
    // Other keys, also arrows with a modifier, go on to the editor (Tab moves the focus).
    for (const auto& key :
         { juce::KeyPress (juce::KeyPress::tabKey), juce::KeyPress (juce::KeyPress::spaceKey),
           juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0), juce::KeyPress ('a') })
        EXPECT_FALSE (e.feedbackKnobLeft->keyPressed (key)) << key.getTextDescription();
    EXPECT_TRUE (log.writes.empty());
}

// A value between hundredths goes to the neighbouring hundredth; a float's width off one counts
// as on it (the parameters are floats).
TEST_F (Keys, StepsLandOnHundredths)
{
    struct Case
    {
        float from;
        juce::KeyPress key;
        float expected;
    };
    for (const auto& c : { Case { 0.355f, up, 0.36f }, Case { 0.355f, down, 0.35f }, Case { 0.99f, up, 1.0f },
                           Case { 0.001f, down, 0.0f }, Case { 0.7f, down, 0.69f } })
    {
        auto& e = open ({ { "fMixLeft", c.from } });
        ParameterLog log (processor);
        e.dryWetKnobLeft->keyPressed (c.key);
        EXPECT_EQ (log.writes, (Writes { { "fMixLeft", c.expected } })) << c.from << " " << c.key.getTextDescription();
    }
}

// The note knob moves one note a press, to the middle of the note's range (1.0 alone is 1/1), so
// that the float the parameter keeps still names that note.
TEST_F (Keys, TheSyncedDelayKnobStepsOneNoteAtATime)
{
    struct Case
    {
        float from;
        juce::KeyPress key;
        float expected;
        const char* text;
    };
    for (const auto& c :
         { Case { 0.5f, up, 0.75f, "1/4" }, Case { 0.5f, down, 5.0f / 12.0f, "1/16" }, Case { 0.9f, up, 1.0f, "1/1" },
           Case { 1.0f, down, 11.0f / 12.0f, "1/2" }, Case { 1.0f / 12.0f, up, 0.25f, "1/32" } })
    {
        auto& e = open (synced + linked + Settings { { "fDelayLeft", c.from } });
        tick();
        ParameterLog log (processor);
        EXPECT_TRUE (e.delaySyncKnobLeft->keyPressed (c.key));
        EXPECT_EQ (log.writes, (Writes { { "fDelayLeft", c.expected }, { "fDelayRight", c.expected } })) << c.from;
        tick();
        EXPECT_EQ (e.delayDisplay->getText(), c.text) << c.from;
        EXPECT_EQ (e.delaySyncKnobLeft->describeValue(), c.text) << c.from;
    }
}

TEST_F (Keys, TheNoteKnobWritesNothingPastItsEnds)
{
    for (const auto& [from, key] : { std::pair { 1.0f, up }, std::pair { 0.0f, down } })
    {
        auto& e = open (synced + Settings { { "fDelayRight", from } });
        ParameterLog log (processor);
        EXPECT_TRUE (e.delaySyncKnobRight->keyPressed (key));
        EXPECT_TRUE (log.writes.empty()) << from;
    }
}

TEST_F (Keys, KnobsTakeTheKeyboardFocusAndDisplaysDoNot)
{
    auto& e = open();
    EXPECT_TRUE (e.feedbackKnobLeft->getWantsKeyboardFocus());
    EXPECT_TRUE (e.delaySyncKnobRight->getWantsKeyboardFocus());
    for (juce::Component* display : std::initializer_list<juce::Component*> {
             e.feedbackLoopLeft.get(), e.panNeedleRight.get(), e.outputSpeakerLeft.get(), e.wetDryBarRight.get(),
             e.modeLegend.get(), e.delayDisplay.get(), e.tempoLabel.get(), e.background.get() })
        EXPECT_FALSE (display->getWantsKeyboardFocus());
}

//==============================================================================
// What each knob and display reads as, against its value label after a refresh, in the three
// states of the delay section and link mode.
struct Strip
{
    juce::Component* component;
    qv::controls::ImageStripKnob* knob;
};

struct Reading
{
    std::function<Strip (Editor&)> strip;
    std::function<juce::Label*(Editor&)> label; // nullptr for a display, which has none
    const char* free;
    const char* syncedTriplet;
    const char* linkedFree;
};

template <typename Member> std::function<Strip (Editor&)> strip (Member m)
{
    return [m] (Editor& e) { return Strip { (e.*m).get(), (e.*m).get() }; };
}
template <typename Member> std::function<juce::Label*(Editor&)> label (Member m)
{
    return [m] (Editor& e) { return (e.*m).get(); };
}
const std::function<juce::Label*(Editor&)> none = [] (Editor&) { return nullptr; };

const Settings values { { "fDelayLeft", 0.35f },     { "fDelayRight", 0.3f },      { "fFeedbackLeft", 0.4f },
                        { "fFeedbackRight", 0.25f }, { "fPanLeft", 0.2f },         { "fPanRight", 0.8f },
                        { "fFilterFreqLeft", 0.6f }, { "fFilterFreqRight", 0.1f }, { "fFilterResLeft", 0.3f },
                        { "fFilterResRight", 0.7f }, { "fMixLeft", 0.45f },        { "fMixRight", 0.55f },
                        { "fOutputLeft", 0.75f },    { "fOutputRight", 0.25f } };

TEST_F (Keys, EveryKnobAndDisplayReadsAsItsLabelShows)
{
    const Reading readings[] = {
        { strip (&Editor::delayKnobLeft), label (&Editor::delayDisplay), "350.0ms", "350.0ms", "350.0ms" },
        { strip (&Editor::delaySyncKnobLeft), label (&Editor::delayDisplay), "1/16", "1/16T", "1/16" },
        { strip (&Editor::delayKnobRight), label (&Editor::delayDisplayB), "300.0ms", "300.0ms", "350.0ms" },
        { strip (&Editor::delaySyncKnobRight), label (&Editor::delayDisplayB), "1/32", "1/32T", "1/16" },
        { strip (&Editor::feedbackKnobLeft), label (&Editor::feedbackDisplay), "40.0 %", "40.0 %", "40.0 %" },
        { strip (&Editor::feedbackKnobRight), label (&Editor::feedbackDisplayB), "25.0 %", "25.0 %", "40.0 %" },
        { strip (&Editor::panKnobLeft), label (&Editor::panDisplay), "20.0 %", "20.0 %", "20.0 %" },
        { strip (&Editor::panKnobRight), label (&Editor::panDisplayB), "80.0 %", "80.0 %", "20.0 %" },
        { strip (&Editor::frequencyKnobLeft), label (&Editor::frequencyDisplay), "60.0 %", "60.0 %", "60.0 %" },
        { strip (&Editor::frequencyKnobRight), label (&Editor::frequencyDisplayB), "10.0 %", "10.0 %", "60.0 %" },
        { strip (&Editor::resonanceKnobLeft), label (&Editor::resonanceDisplay), "30.0 %", "30.0 %", "30.0 %" },
        { strip (&Editor::resonanceKnobRight), label (&Editor::resonanceDisplayB), "70.0 %", "70.0 %", "30.0 %" },
        { strip (&Editor::dryWetKnobLeft), label (&Editor::dryWetDisplay), "45.0 %", "45.0 %", "45.0 %" },
        { strip (&Editor::dryWetKnobRight), label (&Editor::dryWetDisplayB), "55.0 %", "55.0 %", "45.0 %" },
        { strip (&Editor::outputKnobLeft), label (&Editor::outputDisplay), "6.0db", "6.0db", "6.0db" },
        { strip (&Editor::outputKnobRight), label (&Editor::outputDisplayB), "-6.0db", "-6.0db", "6.0db" },
        { strip (&Editor::feedbackLoopLeft), none, "40.0 %", "40.0 %", "40.0 %" },
        { strip (&Editor::feedbackLoopRight), none, "25.0 %", "25.0 %", "40.0 %" },
        { strip (&Editor::panNeedleLeft), none, "20.0 %", "20.0 %", "20.0 %" },
        { strip (&Editor::panNeedleRight), none, "80.0 %", "80.0 %", "20.0 %" },
        { strip (&Editor::wetDryBarLeft), none, "45.0 %", "45.0 %", "45.0 %" },
        { strip (&Editor::wetDryBarRight), none, "55.0 %", "55.0 %", "45.0 %" },
        { strip (&Editor::outputSpeakerLeft), none, "6.0db", "6.0db", "6.0db" },
        { strip (&Editor::outputSpeakerRight), none, "-6.0db", "-6.0db", "6.0db" },
    };
    const std::pair<const char*, Settings> states[] = {
        { "free", values },
        { "synced with triplet", values + synced + Settings { { "fDelayTripletButton", 1.0f } } },
        { "linked", values }, // by a click on Link, which copies the left side to the right
    };
    for (size_t s = 0; s < std::size (states); ++s)
    {
        setDefaults();
        auto& e = open (states[s].second);
        if (s == 2)
            click (*e.linkModeButton);
        tick();
        for (const auto& r : readings)
        {
            const auto knob = r.strip (e);
            const juce::String expected = s == 0 ? r.free : s == 1 ? r.syncedTriplet : r.linkedFree;
            const auto* shown = r.label (e);
            SCOPED_TRACE (juce::String (states[s].first) + ": " + (shown != nullptr ? shown->getName() : expected));
            EXPECT_EQ (knob.knob->describeValue(), expected);
            // Only the label of the knob that is shown carries its text.
            if (shown != nullptr && knob.component->isVisible())
            {
                EXPECT_EQ (shown->getText(), expected);
            }
        }
    }
}

// A screen reader hears the new value at once, before the refresh has rewritten the label.
TEST_F (Keys, TheValueTextFollowsAKeyAtOnce)
{
    auto& e = open ({ { "fOutputLeft", 0.5f }, { "fDelayLeft", 0.35f } });
    tick();
    e.outputKnobLeft->keyPressed (up);
    EXPECT_EQ (e.outputKnobLeft->describeValue(), "0.2db");
    EXPECT_EQ (e.outputSpeakerLeft->describeValue(), "0.2db");
    e.delayKnobLeft->keyPressed (down);
    EXPECT_EQ (e.delayKnobLeft->describeValue(), "340.0ms");
}
} // namespace
