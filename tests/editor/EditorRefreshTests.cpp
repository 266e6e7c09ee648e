// The 50 ms refresh: what it acts on, the texts it writes, and link mode driven by the host.
#include "EditorTestSupport.h"

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>

using Editor = QVPluginAudioProcessorEditor;

namespace
{
using Refresh = EditorTest;

//==============================================================================
struct DelayCase
{
    // Case name, printed by PrintTo and pushed as the scoped trace.
    const char* what;
    // Host values applied in order after the first tick, so they reach the refresh as changes from
    // the defaults.
    std::vector<std::pair<std::string, float>> settings;
    const char* left;
    const char* right;
    // In free mode this is 48 times the left setting, cut down to a whole number: 0.35 gives 16.8,
    // so 16.
    int arrowLeft; // tip of the 48-pixel arrow
    const char* summary;
};
// GoogleTest calls this to name a parameter in failure output; printing only the name keeps the
// function members out of it.
void PrintTo (const DelayCase& c, std::ostream* os)
{
    *os << c.what;
}

class DelayTexts : public EditorTest, public ::testing::WithParamInterface<DelayCase>
{
};

// The first tick uses up the non-zero defaults, so the second tick acts only on the case's
// settings.
TEST_P (DelayTexts, FollowTheHost)
{
    const auto& c = GetParam();
    SCOPED_TRACE (c.what);
    open();
    tick();
    set (c.settings);
    // tick() returns the same editor that open() built.
    auto& e = tick();
    EXPECT_EQ (e.delayDisplay->getText(), juce::String (c.left));
    EXPECT_EQ (e.delayDisplayB->getText(), juce::String (c.right));
    EXPECT_EQ (e.delayArrowLeft->arrowLength, c.arrowLeft);
    EXPECT_EQ (e.delaySummaryLabel->getText(), juce::String (c.summary));
}

// Free delays show milliseconds and are held to 1000 ms, so 1.5 shows 1000.0 and the full 48-pixel
// arrow. Synced delays show note values, with the arrow at sevenths of 48 (3/7 for 1/8, 6/7 for
// 1/2, 7/7 for 1/1). A sync switch at exactly 0.5 counts as off. The summary names notes only when
// sync is on.
INSTANTIATE_TEST_SUITE_P (
    Editor, DelayTexts,
    ::testing::Values (
        DelayCase { "free", { { "fDelayLeft", 0.35f } }, "350.0ms", "0.0ms", 16, "D:Free - Free" },
        DelayCase { "free, out of range", { { "fDelayLeft", 1.5f } }, "1000.0ms", "0.0ms", 48, "D:Free - Free" },
        DelayCase { "synced eighth",
                    { { "fDelaySyncButton", 1.0f }, { "fDelayLeft", 0.5f } },
                    "1/8",
                    "1/64",
                    20, // 48 * 3/7
                    "D:1/8 - 1/64" },
        DelayCase { "synced triplets",
                    { { "fDelaySyncButton", 1.0f },
                      { "fDelayTripletButton", 1.0f },
                      { "fDelayLeft", 0.5f },
                      { "fDelayRight", 0.67f } },
                    "1/8T",
                    "1/4T",
                    20,
                    "D:1/8T - 1/4T" },
        DelayCase { "synced dotted",
                    { { "fDelaySyncButton", 1.0f }, { "fDelayDotButton", 1.0f }, { "fDelayLeft", 0.5f } },
                    "1/8.",
                    "1/64.",
                    20,
                    "D:1/8. - 1/64." },
        DelayCase { "a host sets both triplet and dotted",
                    { { "fDelaySyncButton", 1.0f },
                      { "fDelayTripletButton", 1.0f },
                      { "fDelayDotButton", 1.0f },
                      { "fDelayLeft", 0.5f } },
                    "1/8T.",
                    "1/64T.",
                    20,
                    "D:1/8T. - 1/64T." },
        DelayCase { "synced whole",
                    { { "fDelaySyncButton", 1.0f }, { "fDelayLeft", 1.0f } },
                    "1/1",
                    "1/64",
                    48,
                    "D:1/1 - 1/64" },
        DelayCase { "synced just below whole",
                    { { "fDelaySyncButton", 1.0f }, { "fDelayLeft", 0.99f } },
                    "1/2",
                    "1/64",
                    41, // 48 * 6/7
                    "D:1/2 - 1/64" },
        DelayCase { "a sync switch at 0.5 is off",
                    { { "fDelaySyncButton", 0.5f }, { "fDelayLeft", 0.5f } },
                    "500.0ms",
                    "0.0ms",
                    24,
                    "D:Free - Free" },
        DelayCase { "linked free: the right shows the left",
                    { { "fLinkModeButton", 1.0f }, { "fDelayLeft", 0.25f }, { "fDelayRight", 0.75f } },
                    "250.0ms",
                    "250.0ms",
                    12,
                    "D:Free - Free" },
        DelayCase { "linked synced: the right shows the left",
                    { { "fLinkModeButton", 1.0f }, { "fDelaySyncButton", 1.0f }, { "fDelayLeft", 0.5f } },
                    "1/8",
                    "1/8",
                    20,
                    "D:1/8 - 1/8" }));

//==============================================================================
// For every watched parameter, a control whose value only that parameter's row sets.
struct Probe
{
    // Row of the parameter in ParameterTable, which is not the probe's place in the list.
    int index;
    // Reads the control's own stored value, whatever drew it.
    std::function<double (Editor&)> read;
    // Sets the control by hand, without going through any parameter.
    std::function<void (Editor&, double)> write;
};

// The member is a pointer to an editor smart-pointer member, so (e.*member)-> reaches the knob
// itself.
template <typename Member> Probe knobProbe (int index, Member member)
{
    return { index, [member] (Editor& e) { return (e.*member)->value; },
             [member] (Editor& e, double v) { (e.*member)->setKnobValue (v); } };
}

// Same as knobProbe, but sets the switch through setButtonValue.
template <typename Member> Probe switchProbe (int index, Member member)
{
    return { index, [member] (Editor& e) { return (e.*member)->value; },
             [member] (Editor& e, double v) { (e.*member)->setButtonValue (v); } };
}

// Thirty entries; the test below checks this against the editor's own watched list.
std::vector<Probe> probes()
{
    using P = ParameterTable;
    return {
        switchProbe (P::onButton, &Editor::onButton),
        switchProbe (P::leftSelButton, &Editor::leftSelButton),
        switchProbe (P::rightSelButton, &Editor::rightSelButton),
        switchProbe (P::stereoSelButton, &Editor::stereoSelButton),
        switchProbe (P::stereoModeButton, &Editor::stereoModeButton),
        switchProbe (P::linkModeButton, &Editor::linkModeButton),
        switchProbe (P::pingPongModeButton, &Editor::pingPongModeButton),
        switchProbe (P::delaySyncButton, &Editor::delaySyncButton),
        switchProbe (P::delayTripletButton, &Editor::delayTripletButton),
        switchProbe (P::delayDotButton, &Editor::delayDotButton),
        knobProbe (P::delayLeft, &Editor::delayKnobLeft),
        knobProbe (P::delayRight, &Editor::delayKnobRight),
        knobProbe (P::feedbackLeft, &Editor::feedbackKnobLeft),
        knobProbe (P::feedbackRight, &Editor::feedbackKnobRight),
        knobProbe (P::panLeft, &Editor::panKnobLeft),
        knobProbe (P::panRight, &Editor::panKnobRight),
        switchProbe (P::filterOnButton, &Editor::filterOnButton),
        switchProbe (P::filterLPButton, &Editor::filterLPButton),
        switchProbe (P::filterHPButton, &Editor::filterHPButton),
        switchProbe (P::filterOnButtonB, &Editor::filterOnButtonB),
        switchProbe (P::filterLPButtonB, &Editor::filterLPButtonB),
        switchProbe (P::filterHPButtonB, &Editor::filterHPButtonB),
        knobProbe (P::filterFreqLeft, &Editor::frequencyKnobLeft),
        knobProbe (P::filterResLeft, &Editor::resonanceKnobLeft),
        knobProbe (P::filterFreqRight, &Editor::frequencyKnobRight),
        knobProbe (P::filterResRight, &Editor::resonanceKnobRight),
        knobProbe (P::mixLeft, &Editor::dryWetKnobLeft),
        knobProbe (P::mixRight, &Editor::dryWetKnobRight),
        knobProbe (P::outputLeft, &Editor::outputKnobLeft),
        knobProbe (P::outputRight, &Editor::outputKnobRight),
    };
}

// Puts every probe at a value no parameter holds, ticks, and names the parameters whose row ran.
std::set<int> rowsRunByATick (Editor& e)
{
    // Comparison is exact, so any row that runs replaces 0.77 with the parameter's value. A NaN
    // from the parameter also counts as a change.
    constexpr double marker = 0.77;
    for (const auto& p : probes())
        p.write (e, marker);
    // Same call tick() makes, done here on the given editor.
    e.timerCallback();
    std::set<int> ran;
    for (const auto& p : probes())
        if (p.read (e) != marker)
            ran.insert (p.index);
    return ran;
}

TEST_F (Refresh, WatchesThirtyParametersAndActsOnlyOnChanges)
{
    // ASSERT stops the test if the lists differ in size, since the sets below would then prove
    // nothing.
    ASSERT_EQ (probes().size(), Editor::watchedParameters.size());
    auto& e = open();

    // Everything starts as "last seen 0.0": the first tick acts on the non-zero defaults only.
    EXPECT_EQ (rowsRunByATick (e), (std::set<int> { 0, 3, 4, 18, 19, 22, 23, 30, 31, 32, 33 }));
    // The last-seen values now match every parameter, so no row runs.
    EXPECT_EQ (rowsRunByATick (e), std::set<int> {}) << "nothing changed";

    // setValue notifies no listener, so only the next refresh can pick these up.
    hostSets (processor, "fPanRight", 0.3f);
    hostSets (processor, "fDelayDotButton", 1.0f);
    EXPECT_EQ (rowsRunByATick (e), (std::set<int> { ParameterTable::panRight, ParameterTable::delayDotButton }));
    // The knob holds the float 0.3f widened to double, not the double 0.3.
    EXPECT_EQ (e.panKnobRight->value, static_cast<double> (0.3f));
}

// NaN never equals itself, so its row never counts as seen.
TEST_F (Refresh, ANotANumberCountsAsAChangeOnEveryTick)
{
    auto& e = open();
    tick();

    hostSets (processor, "fLeftSelButton", std::numeric_limits<float>::quiet_NaN());
    tick();
    EXPECT_TRUE (std::isnan (e.leftSelButton->value));
    // Overwriting the control by hand shows whether the next tick rewrites it.
    e.leftSelButton->setButtonValue (1.0);
    tick();
    EXPECT_TRUE (std::isnan (e.leftSelButton->value)) << "the row ran again";

    // A plain number is acted on once and is then remembered.
    hostSets (processor, "fLeftSelButton", 0.25f);
    tick();
    e.leftSelButton->setButtonValue (1.0);
    tick();
    EXPECT_EQ (e.leftSelButton->value, 1.0) << "an unchanged number is left alone";
}

// These labels are written on every tick, not only on changes, so a text set by hand lasts one
// tick at most.
TEST_F (Refresh, InfoLabelsAreRewrittenOnEveryTick)
{
    auto& e = open();
    tick();
    e.tempoLabel->setText ("x", juce::dontSendNotification);
    e.signatureLabel->setText ("x", juce::dontSendNotification);
    e.delaySummaryLabel->setText ("x", juce::dontSendNotification);
    tick();
    // No block has been played, so the processor reports 120 BPM in 4/4.
    EXPECT_EQ (e.tempoLabel->getText(), "120.00 BPM");
    EXPECT_EQ (e.signatureLabel->getText(), "Sig: 4/4");
    EXPECT_EQ (e.delaySummaryLabel->getText(), "D:Free - Free");
}

TEST_F (Refresh, RightHandValuesShowInTheirOwnLabels)
{
    auto& e = open();
    tick();
    // fPanLeft is set only to compare the spaced form of a ticked left label with the right one.
    set ({ { "fOutputRight", 1.0f }, { "fFeedbackRight", 0.25f }, { "fFilterResRight", 0.2f }, { "fPanLeft", 0.5f } });
    tick();
    // Output 1.0 shows 12.0db; the linked cases below show 0.75 as 6.0db.
    EXPECT_EQ (e.outputDisplayB->getText(), "12.0db");
    EXPECT_EQ (e.outputSpeakerRight->value, 1.0);
    EXPECT_EQ (e.feedbackDisplayB->getText(), "25.0 %");
    // The feedback loop draws 1 minus the setting: 0.25 gives 0.75.
    EXPECT_EQ (e.feedbackLoopRight->value, 0.75);
    EXPECT_EQ (e.resonanceDisplayB->getText(), "20.0 %");
    // The line value is 1 minus the resonance, worked out in double and narrowed to float, so the
    // check casts in the same way to compare exactly.
    EXPECT_EQ (e.highPassShapeRight->lineValue, static_cast<float> (1.0 - double (0.2f)));
    EXPECT_EQ (e.panDisplay->getText(), "50.0 %");
    // The right label keeps the unspaced form and 0.0, so the left pan row does not write it when
    // unlinked.
    EXPECT_EQ (e.panDisplayB->getText(), "0.0%") << "not linked: the right keeps its own";
}

//==============================================================================
struct LinkedCase
{
    // Left parameter the host moves.
    const char* leftParameter;
    float value;
    // Right partner, opened at 0.1 so that any write to it would show.
    const char* rightParameter;
    // Pick the left and right display labels out of the editor.
    std::function<juce::Label*(Editor&)> leftLabel, rightLabel;
    const char* text;
    // Runs the checks that belong only to this parameter.
    std::function<void (Editor&)> checkRight; // the hidden right knob and the right graphics
};
void PrintTo (const LinkedCase& c, std::ostream* os)
{
    *os << c.leftParameter;
}

class LinkedHostChange : public EditorTest, public ::testing::WithParamInterface<LinkedCase>
{
};

// Stereo off and link on put the editor in link mode before the first tick.
TEST_P (LinkedHostChange, MovesTheRightDisplaysButNotTheRightParameter)
{
    const auto& c = GetParam();
    SCOPED_TRACE (c.leftParameter);
    auto& e = open ({ { "fStereoModeButton", 0.0f }, { "fLinkModeButton", 1.0f }, { c.rightParameter, 0.1f } });
    tick();

    hostSets (processor, c.leftParameter, c.value);
    tick();
    EXPECT_EQ (c.leftLabel (e)->getText(), juce::String (c.text));
    EXPECT_EQ (c.rightLabel (e)->getText(), juce::String (c.text));
    c.checkRight (e);
    // The host change moves only what the right side shows; the right parameter keeps its 0.1.
    EXPECT_EQ (parameterValue (processor, c.rightParameter), 0.1f);
}

// Doubles built from float literals hold the float's exact value, as the controls do; the double
// literal 0.4 would not compare equal.
const double v04 = 0.4f, v03 = 0.3f, v06 = 0.6f, v02 = 0.2f, v09 = 0.9f, v035 = 0.35f;

// Each expected text is the left value as a percentage, except output (0.75 as 6.0db) and delay
// (0.35 as 350.0ms).
INSTANTIATE_TEST_SUITE_P (
    Editor, LinkedHostChange,
    ::testing::Values (
        LinkedCase { "fFeedbackLeft", 0.4f, "fFeedbackRight", [] (Editor& e) { return e.feedbackDisplay.get(); },
                     [] (Editor& e) { return e.feedbackDisplayB.get(); }, "40.0 %",
                     [] (Editor& e)
                     {
                         EXPECT_EQ (e.feedbackKnobRight->value, v04);
                         // The loop draws 1 minus the feedback: 1 - 0.4f.
                         EXPECT_EQ (e.feedbackLoopRight->value, 1.0 - v04);
                     } },
        LinkedCase { "fPanLeft", 0.3f, "fPanRight", [] (Editor& e) { return e.panDisplay.get(); },
                     [] (Editor& e) { return e.panDisplayB.get(); }, "30.0 %",
                     [] (Editor& e)
                     {
                         EXPECT_EQ (e.panKnobRight->value, v03);
                         EXPECT_EQ (e.panNeedleRight->value, v03);
                     } },
        LinkedCase { "fFilterFreqLeft", 0.6f, "fFilterFreqRight", [] (Editor& e) { return e.frequencyDisplay.get(); },
                     [] (Editor& e) { return e.frequencyDisplayB.get(); }, "60.0 %",
                     [] (Editor& e)
                     {
                         EXPECT_EQ (e.frequencyKnobRight->value, v06);
                         // The filter shapes store floats, so they are compared with the float
                         // literal.
                         EXPECT_EQ (e.lowPassShapeRight->cutoffValue, 0.6f);
                         EXPECT_EQ (e.highPassShapeRight->cutoffValue, 0.6f);
                     } },
        LinkedCase { "fFilterResLeft", 0.2f, "fFilterResRight", [] (Editor& e) { return e.resonanceDisplay.get(); },
                     [] (Editor& e) { return e.resonanceDisplayB.get(); }, "20.0 %",
                     [] (Editor& e)
                     {
                         EXPECT_EQ (e.resonanceKnobRight->value, v02);
                         EXPECT_EQ (e.lowPassShapeRight->lineValue, 0.2f);
                         // The high-pass line runs opposite to the low-pass line.
                         EXPECT_EQ (e.highPassShapeRight->lineValue, static_cast<float> (1.0 - v02));
                     } },
        LinkedCase { "fMixLeft", 0.9f, "fMixRight", [] (Editor& e) { return e.dryWetDisplay.get(); },
                     [] (Editor& e) { return e.dryWetDisplayB.get(); }, "90.0 %",
                     [] (Editor& e)
                     {
                         EXPECT_EQ (e.dryWetKnobRight->value, v09);
                         EXPECT_EQ (e.wetDryBarRight->value, v09);
                     } },
        LinkedCase { "fOutputLeft", 0.75f, "fOutputRight", [] (Editor& e) { return e.outputDisplay.get(); },
                     [] (Editor& e) { return e.outputDisplayB.get(); }, "6.0db",
                     [] (Editor& e)
                     {
                         // 0.75 is exact in both float and double, so no widened constant is
                         // needed.
                         EXPECT_EQ (e.outputKnobRight->value, 0.75);
                         EXPECT_EQ (e.outputSpeakerRight->value, 0.75);
                     } },
        LinkedCase { "fDelayLeft", 0.35f, "fDelayRight", [] (Editor& e) { return e.delayDisplay.get(); },
                     [] (Editor& e) { return e.delayDisplayB.get(); }, "350.0ms",
                     [] (Editor& e)
                     {
                         EXPECT_EQ (e.delayKnobRight->value, v035);
                         // Same arrow as the free 0.35 case: 48 × 0.35 = 16.8, cut down to 16.
                         EXPECT_EQ (e.delayArrowRight->arrowLength, 16);
                     } }));

TEST_F (Refresh, LinkedFilterSwitchesFollowTheLeftFromTheHost)
{
    // Stereo off and link on, as in the `linked` settings.
    auto& e = open ({ { "fStereoModeButton", 0.0f }, { "fLinkModeButton", 1.0f } });
    tick();
    set ({ { "fFilterLPButton", 0.0f }, { "fFilterHPButton", 1.0f }, { "fFilterOnButton", 0.0f } });
    tick();
    // The right switches copy the left ones in the view.
    EXPECT_EQ (e.filterHPButtonB->value, 1.0);
    EXPECT_EQ (e.filterLPButtonB->value, 0.0);
    EXPECT_EQ (e.filterOnButtonB->value, 0.0);
    EXPECT_FALSE (e.lowPassShapeLeft->isVisible());
    EXPECT_TRUE (e.highPassShapeLeft->isVisible());
    EXPECT_FALSE (e.lowPassShapeRight->isVisible());
    EXPECT_TRUE (e.highPassShapeRight->isVisible());
    // The B parameters keep HP off and filter on, so only the view followed the host.
    EXPECT_EQ (parameterValue (processor, "fFilterHPButtonB"), 0.0f);
    EXPECT_EQ (parameterValue (processor, "fFilterOnButtonB"), 1.0f);
}

TEST_F (Refresh, UnlinkedFilterTypeFromTheHostMovesOnlyItsSide)
{
    auto& e = open();
    tick();
    // Unlinked, only the left switches change.
    set ({ { "fFilterLPButton", 0.0f }, { "fFilterHPButton", 1.0f } });
    tick();
    EXPECT_FALSE (e.lowPassShapeLeft->isVisible());
    EXPECT_TRUE (e.highPassShapeLeft->isVisible());
    // The right side keeps its low-pass shape, and its HP button stays off.
    EXPECT_TRUE (e.lowPassShapeRight->isVisible());
    EXPECT_FALSE (e.highPassShapeRight->isVisible());
    EXPECT_EQ (e.filterHPButtonB->value, 0.0);

    // Both off: the shapes stay as they were, only a switch that turns on moves them.
    set ({ { "fFilterHPButton", 0.0f } });
    // LP is already off, so with HP off too no switch turns on and the high-pass shape stays.
    tick();
    EXPECT_TRUE (e.highPassShapeLeft->isVisible());
}

TEST_F (Refresh, LinkTurnedOnShowsTheLeftValuesUnseparatedUntilTheNextTick)
{
    auto& e = open ({ { "fFeedbackLeft", 0.4f } });
    tick();
    // The click copies the left value to the right at once. The right label gets the unspaced
    // form, while the left label still has the form the last tick wrote.
    click (*e.linkModeButton);
    EXPECT_EQ (e.feedbackDisplayB->getText(), "40.0%");
    EXPECT_EQ (e.feedbackDisplay->getText(), "40.0 %");

    // The copy changed the right parameter, so the next tick rewrites its label in its own form.
    tick();
    EXPECT_EQ (e.feedbackDisplayB->getText(), "40.0 %");

    // After the copy the right parameter holds 0.4, and the host now moves only the left one.
    hostSets (processor, "fFeedbackLeft", 0.45f);
    tick();
    EXPECT_EQ (e.feedbackDisplay->getText(), "45.0 %");
    EXPECT_EQ (e.feedbackDisplayB->getText(), "45.0 %");
    // The right label follows to 45, but the right parameter keeps the 0.4 that the copy wrote.
    EXPECT_EQ (parameterValue (processor, "fFeedbackRight"), 0.4f);
}

struct ModeCase
{
    // Case name, printed by PrintTo and traced.
    const char* what;
    // Host values before the editor opens and between the two ticks.
    std::vector<std::pair<std::string, float>> before, after;
    // Expected visibility of the link-mode panel.
    bool panel;
    // Expected legend value: 0.0 for stereo, 0.5 for link, 1.0 for ping-pong in these cases.
    double legend;
    // Expected link state, read back as the opposite of isUnlinked.
    bool linked;
};
void PrintTo (const ModeCase& c, std::ostream* os)
{
    *os << c.what;
}

class HostModeChange : public EditorTest, public ::testing::WithParamInterface<ModeCase>
{
};

TEST_P (HostModeChange, SetsPanelLegendAndView)
{
    const auto& c = GetParam();
    SCOPED_TRACE (c.what);
    auto& e = open (c.before);
    tick();
    set (c.after);
    tick();
    EXPECT_EQ (e.linkModePanel->isVisible(), c.panel);
    EXPECT_EQ (e.modeLegend->value, c.legend);
    EXPECT_EQ (e.isUnlinked, ! c.linked);
    // The right-hand row shows only when neither link nor the panel hides it.
    const bool rightRowShown = ! c.linked && ! c.panel;
    // Four right-hand controls stand for the row. The casts give the initializer list one element
    // type, and the name labels any failure.
    for (const juce::Component* control :
         { (juce::Component*)e.feedbackKnobRight.get(), (juce::Component*)e.delayKnobRight.get(),
           (juce::Component*)e.outputKnobRight.get(), (juce::Component*)e.filterHPButtonB.get() })
        EXPECT_EQ (control->isVisible(), rightRowShown) << control->getName();
}

// The stereo switch hides the panel and puts the legend at 0.0 even while link stays on. Ping-pong
// shows the panel with legend 1.0 whether link is on or off. Turning ping-pong off leaves the
// legend at 1.0 unless link or stereo sets it.
INSTANTIATE_TEST_SUITE_P (
    Editor, HostModeChange,
    ::testing::Values (
        ModeCase {
            "link from the host", {}, { { "fStereoModeButton", 0.0f }, { "fLinkModeButton", 1.0f } }, true, 0.5, true },
        // The stereo row hides the panel, but the link switch still says linked.
        ModeCase { "stereo set while link stays on",
                   { { "fStereoModeButton", 0.0f }, { "fLinkModeButton", 1.0f } },
                   { { "fStereoModeButton", 1.0f } },
                   false,
                   0.0,
                   true },
        ModeCase { "stereo and link off together",
                   { { "fStereoModeButton", 0.0f }, { "fLinkModeButton", 1.0f } },
                   { { "fStereoModeButton", 1.0f }, { "fLinkModeButton", 0.0f } },
                   false,
                   0.0,
                   false },
        ModeCase { "ping-pong on",
                   { { "fStereoModeButton", 0.0f }, { "fLinkModeButton", 1.0f } },
                   { { "fPingPongModeButton", 1.0f } },
                   true,
                   1.0,
                   true },
        ModeCase { "ping-pong off with link on",
                   { { "fStereoModeButton", 0.0f }, { "fLinkModeButton", 1.0f }, { "fPingPongModeButton", 1.0f } },
                   { { "fPingPongModeButton", 0.0f } },
                   true,
                   0.5,
                   true },
        // The first tick already showed the panel for ping-pong, and nothing hides it here.
        ModeCase { "ping-pong off with link off keeps the legend and the panel",
                   { { "fPingPongModeButton", 1.0f } },
                   { { "fPingPongModeButton", 0.0f } },
                   true,
                   1.0,
                   false },
        ModeCase { "ping-pong on with link off", {}, { { "fPingPongModeButton", 1.0f } }, true, 1.0, false },
        ModeCase { "stereo after ping-pong with link off brings the right-hand row back",
                   { { "fPingPongModeButton", 1.0f }, { "fStereoModeButton", 0.0f } },
                   { { "fPingPongModeButton", 0.0f }, { "fStereoModeButton", 1.0f } },
                   false,
                   0.0,
                   false }));

// A host that turns ping-pong on without link gets the same face inside the link panel as one
// that turns on both: nothing of the right-hand row peeks out beside or under the panel.
TEST_F (Refresh, PingPongWithoutLinkDrawsThePanelAsInLinkMode)
{
    // Each call builds a new editor on the same processor, so the second call still has ping-pong
    // on from the first.
    const auto panelPixels = [this] (const Settings& settings)
    {
        auto& e = open (settings);
        tick();
        // Snapshot of only the panel's area, children included, at scale 1.
        return e.createComponentSnapshot (e.linkModePanel->getBounds(), true, 1.0f);
    };
    const auto withoutLink = panelPixels ({ { "fPingPongModeButton", 1.0f } });
    const auto withLink =
        panelPixels ({ { "fStereoModeButton", 0.0f }, { "fLinkModeButton", 1.0f }, { "fPingPongModeButton", 1.0f } });

    // The panel has the same bounds in both editors, so one set of dimensions walks both images.
    int differing = 0;
    for (int y = 0; y < withLink.getHeight(); ++y)
        for (int x = 0; x < withLink.getWidth(); ++x)
            differing += withoutLink.getPixelAt (x, y) != withLink.getPixelAt (x, y);
    // Every pixel must match.
    EXPECT_EQ (differing, 0);
}
} // namespace
