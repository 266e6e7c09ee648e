// What a newly opened editor shows: its 69 controls in place and in order, the switches, shapes
// and labels from the parameters, the label styling, the shared look and feel and its size.
#include "EditorTestSupport.h"

#include "editor/EditorLayout.h"

#include <functional>
#include <set>

namespace layout = qv::layout;
using Editor = QVPluginAudioProcessorEditor;

namespace
{
// A member's name as the layout table spells it, paired with the editor's pointer, so a mismatch
// reports which entry went wrong.
struct NamedComponent
{
    const char* name;
    juce::Component* component;
};

// The members in the order the layout table gives for creation.
std::vector<NamedComponent> membersInCreationOrder (Editor& e)
{
    // Entries must follow layout::controls index for index. A control added to the editor needs a
    // row here at the same position, or every check from that index on fails.
    return {
        { "background", e.background.get() },
        { "linkModePanel", e.linkModePanel.get() },
        { "onButton", e.onButton.get() },
        { "leftSelButton", e.leftSelButton.get() },
        { "rightSelButton", e.rightSelButton.get() },
        { "stereoSelButton", e.stereoSelButton.get() },
        { "stereoModeButton", e.stereoModeButton.get() },
        { "linkModeButton", e.linkModeButton.get() },
        { "pingPongModeButton", e.pingPongModeButton.get() },
        { "delaySyncButton", e.delaySyncButton.get() },
        { "delayTripletButton", e.delayTripletButton.get() },
        { "delayDotButton", e.delayDotButton.get() },
        { "filterOnButton", e.filterOnButton.get() },
        { "filterLPButton", e.filterLPButton.get() },
        { "filterHPButton", e.filterHPButton.get() },
        { "filterOnButtonB", e.filterOnButtonB.get() },
        { "filterLPButtonB", e.filterLPButtonB.get() },
        { "filterHPButtonB", e.filterHPButtonB.get() },
        { "delaySyncKnobLeft", e.delaySyncKnobLeft.get() },
        { "delayKnobLeft", e.delayKnobLeft.get() },
        { "delayDisplay", e.delayDisplay.get() },
        { "feedbackKnobLeft", e.feedbackKnobLeft.get() },
        { "feedbackDisplay", e.feedbackDisplay.get() },
        { "panKnobLeft", e.panKnobLeft.get() },
        { "panDisplay", e.panDisplay.get() },
        { "frequencyKnobLeft", e.frequencyKnobLeft.get() },
        { "frequencyDisplay", e.frequencyDisplay.get() },
        { "resonanceKnobLeft", e.resonanceKnobLeft.get() },
        { "resonanceDisplay", e.resonanceDisplay.get() },
        { "dryWetKnobLeft", e.dryWetKnobLeft.get() },
        { "dryWetDisplay", e.dryWetDisplay.get() },
        { "outputKnobLeft", e.outputKnobLeft.get() },
        { "outputDisplay", e.outputDisplay.get() },
        { "delaySyncKnobRight", e.delaySyncKnobRight.get() },
        { "delayKnobRight", e.delayKnobRight.get() },
        { "delayDisplayB", e.delayDisplayB.get() },
        { "feedbackKnobRight", e.feedbackKnobRight.get() },
        { "feedbackDisplayB", e.feedbackDisplayB.get() },
        { "panKnobRight", e.panKnobRight.get() },
        { "panDisplayB", e.panDisplayB.get() },
        { "frequencyKnobRight", e.frequencyKnobRight.get() },
        { "frequencyDisplayB", e.frequencyDisplayB.get() },
        { "resonanceKnobRight", e.resonanceKnobRight.get() },
        { "resonanceDisplayB", e.resonanceDisplayB.get() },
        { "dryWetKnobRight", e.dryWetKnobRight.get() },
        { "dryWetDisplayB", e.dryWetDisplayB.get() },
        { "outputKnobRight", e.outputKnobRight.get() },
        { "outputDisplayB", e.outputDisplayB.get() },
        { "delayArrowLeft", e.delayArrowLeft.get() },
        { "delayArrowRight", e.delayArrowRight.get() },
        { "panNeedleLeft", e.panNeedleLeft.get() },
        { "panNeedleRight", e.panNeedleRight.get() },
        { "lowPassShapeLeft", e.lowPassShapeLeft.get() },
        { "lowPassShapeRight", e.lowPassShapeRight.get() },
        { "highPassShapeLeft", e.highPassShapeLeft.get() },
        { "highPassShapeRight", e.highPassShapeRight.get() },
        { "feedbackLoopLeft", e.feedbackLoopLeft.get() },
        { "feedbackLoopRight", e.feedbackLoopRight.get() },
        { "outputSpeakerLeft", e.outputSpeakerLeft.get() },
        { "outputSpeakerRight", e.outputSpeakerRight.get() },
        { "wetDryBarLeft", e.wetDryBarLeft.get() },
        { "wetDryBarRight", e.wetDryBarRight.get() },
        { "tempoLabel", e.tempoLabel.get() },
        { "signatureLabel", e.signatureLabel.get() },
        { "delaySummaryLabel", e.delaySummaryLabel.get() },
        { "modeLegend", e.modeLegend.get() },
        { "infoButton", e.infoButton.get() },
        { "aboutPanel", e.aboutPanel.get() },
        { "versionBadge", e.versionBadge.get() },
    };
}

// The fourteen read-out labels, seven for the left side and then seven for the right.
// LabelsAreStyledDisplaysThatCannotBeEdited matches them to its names array by position.
std::vector<juce::Label*> valueLabels (Editor& e)
{
    return { e.delayDisplay.get(),     e.feedbackDisplay.get(), e.panDisplay.get(),        e.frequencyDisplay.get(),
             e.resonanceDisplay.get(), e.dryWetDisplay.get(),   e.outputDisplay.get(),     e.delayDisplayB.get(),
             e.feedbackDisplayB.get(), e.panDisplayB.get(),     e.frequencyDisplayB.get(), e.resonanceDisplayB.get(),
             e.dryWetDisplayB.get(),   e.outputDisplayB.get() };
}

// The three host-information labels, which, unlike the value labels, carry no component name.
std::vector<juce::Label*> infoLabels (Editor& e)
{
    return { e.tempoLabel.get(), e.signatureLabel.get(), e.delaySummaryLabel.get() };
}

// Turns the table's bounds into a juce rectangle so it compares directly with component bounds.
juce::Rectangle<int> rect (const layout::Bounds& b)
{
    return { b.x, b.y, b.w, b.h };
}

using Construction = EditorTest;

// The editor's children in paint order, with the switches of the two groups in place of the
// groups, which draw nothing themselves, and without the keyboard's focus ring on top.
std::vector<juce::Component*> controlsInPaintOrder (Editor& e)
{
    std::vector<juce::Component*> controls;
    for (auto* child : e.getChildren())
    {
        // The focus ring is a child of the editor but has no entry in the layout table.
        if (child == e.focusRing.get())
            continue;
        // A group's children are spliced in where the group sits, so its switches count at the
        // group's place in paint order, in their own order within it.
        if (child == e.inputGroup.get() || child == e.modeGroup.get())
            controls.insert (controls.end(), child->getChildren().begin(), child->getChildren().end());
        else
            controls.push_back (child);
    }
    return controls;
}

TEST_F (Construction, CreatesTheSixtyNineControlsInLayoutOrderAndPlace)
{
    auto& e = open();
    const auto members = membersInCreationOrder (e);
    const auto controls = controlsInPaintOrder (e);
    // Both sizes are asserted first so the loop below never indexes past either vector.
    ASSERT_EQ (members.size(), layout::controlCount);
    ASSERT_EQ (controls.size(), layout::controlCount);

    for (size_t i = 0; i < layout::controlCount; ++i)
    {
        const auto& entry = layout::controls[i];
        SCOPED_TRACE (entry.name);
        // The name check catches a row that is out of order in membersInCreationOrder itself.
        EXPECT_STREQ (members[i].name, entry.name);
        // Child order is paint order: a later control lies above an earlier one.
        EXPECT_EQ (controls[i], members[i].component);
        const auto* parent = members[i].component->getParentComponent();
        // Bounds are compared in editor coordinates. A switch inside a group is mapped out of the
        // group, so a group at x 100 holding a switch at local x 5 must match a table x of 105.
        EXPECT_EQ (e.getLocalArea (parent, members[i].component->getBounds()), rect (entry.bounds));
    }
}

TEST_F (Construction, GroupsTheInputAndTheModeSwitchesWithoutCoveringAnythingElse)
{
    auto& e = open();
    // Each group with the three switches it should hold, in child order.
    const std::pair<juce::Component*, std::vector<juce::Component*>> groups[] = {
        { e.inputGroup.get(), { e.leftSelButton.get(), e.rightSelButton.get(), e.stereoSelButton.get() } },
        { e.modeGroup.get(), { e.stereoModeButton.get(), e.linkModeButton.get(), e.pingPongModeButton.get() } },
    };
    for (const auto& [group, switches] : groups)
    {
        EXPECT_EQ (group->getParentComponent(), &e);
        // The exact child list ensures nothing else is put inside a group.
        EXPECT_EQ (group->getChildren(), juce::Array<juce::Component*> (switches.data(), (int)switches.size()));
        juce::Rectangle<int> area;
        for (auto* s : switches)
            area = area.isEmpty() ? s->getBoundsInParent() : area.getUnion (s->getBoundsInParent());
        // The union is in the group's coordinates and the local bounds start at 0,0. So the
        // switches must reach the group's top-left corner and the group is no larger than they
        // are.
        EXPECT_EQ (area, group->getLocalBounds());

        // A click between the switches reaches whatever lies beneath, as before.
        bool takesClicks = true, childrenTakeClicks = false;
        group->getInterceptsMouseClicks (takesClicks, childrenTakeClicks);
        // The group ignores clicks itself but passes them to its switches.
        EXPECT_FALSE (takesClicks);
        EXPECT_TRUE (childrenTakeClicks);
    }
}

TEST_F (Construction, KeepsItsFixedSizeWhateverTheProcessorRemembered)
{
    // These stored sizes should be overwritten, not used: the editor opens at 525 x 312 and writes
    // that back to the processor.
    processor.editorWidth = 800;
    processor.editorHeight = 600;
    auto& e = open();
    EXPECT_EQ (e.getWidth(), 525);
    EXPECT_EQ (e.getHeight(), 312);
    EXPECT_EQ (processor.editorWidth, 525);
    EXPECT_EQ (processor.editorHeight, 312);
    EXPECT_FALSE (e.isResizable());

    e.setSize (300, 200); // resized() reports whatever size it is given
    EXPECT_EQ (processor.editorWidth, 300);
    EXPECT_EQ (processor.editorHeight, 200);
}

TEST_F (Construction, StartsTheFiftyMillisecondRefresh)
{
    auto& e = open();
    // The refresh timer is already running once the constructor returns, with no call from the
    // host.
    EXPECT_TRUE (e.isTimerRunning());
    EXPECT_EQ (e.getTimerInterval(), 50);
}

TEST_F (Construction, DefaultsShowStereoWithLowPassFilters)
{
    auto& e = open();

    const std::vector<std::pair<const char*, qv::controls::ImageToggle*>> switches {
        { "onButton", e.onButton.get() },
        { "leftSelButton", e.leftSelButton.get() },
        { "rightSelButton", e.rightSelButton.get() },
        { "stereoSelButton", e.stereoSelButton.get() },
        { "stereoModeButton", e.stereoModeButton.get() },
        { "linkModeButton", e.linkModeButton.get() },
        { "pingPongModeButton", e.pingPongModeButton.get() },
        { "delaySyncButton", e.delaySyncButton.get() },
        { "delayTripletButton", e.delayTripletButton.get() },
        { "delayDotButton", e.delayDotButton.get() },
        { "filterOnButton", e.filterOnButton.get() },
        { "filterLPButton", e.filterLPButton.get() },
        { "filterHPButton", e.filterHPButton.get() },
        { "filterOnButtonB", e.filterOnButtonB.get() },
        { "filterLPButtonB", e.filterLPButtonB.get() },
        { "filterHPButtonB", e.filterHPButtonB.get() },
    };
    // These switches are on by default; every other switch in the list must read exactly 0.0.
    const std::set<std::string> on { "onButton",       "stereoSelButton", "stereoModeButton", "filterOnButton",
                                     "filterLPButton", "filterOnButtonB", "filterLPButtonB" };
    for (const auto& [name, control] : switches)
        EXPECT_EQ (control->value, on.count (name) ? 1.0 : 0.0) << name;

    // The filter shapes follow the default filter switches: low-pass shows on both sides and
    // high-pass on neither.
    EXPECT_TRUE (e.lowPassShapeLeft->isVisible());
    EXPECT_TRUE (e.lowPassShapeRight->isVisible());
    EXPECT_FALSE (e.highPassShapeLeft->isVisible());
    EXPECT_FALSE (e.highPassShapeRight->isVisible());
    // Link is off by default, so the link panel is hidden and the mode legend sits at 0.
    EXPECT_FALSE (e.linkModePanel->isVisible());
    EXPECT_EQ (e.modeLegend->value, 0.0);

    // Sync is off, so each side shows its free delay knob and hides the note knob.
    EXPECT_TRUE (e.delayKnobLeft->isVisible());
    EXPECT_FALSE (e.delaySyncKnobLeft->isVisible());
    EXPECT_TRUE (e.delayKnobRight->isVisible());
    EXPECT_FALSE (e.delaySyncKnobRight->isVisible());
    // While unlinked, the right-hand controls stay visible.
    EXPECT_TRUE (e.feedbackKnobRight->isVisible());
    EXPECT_TRUE (e.filterHPButtonB->isVisible());

    EXPECT_TRUE (e.infoButton->isVisible());
    EXPECT_FALSE (e.aboutPanel->isVisible());
    EXPECT_FALSE (e.versionBadge->isVisible());
    EXPECT_EQ (e.versionBadge->versionLabel->getText(), "R1.2.0");
    // The editor's own mode flags agree with the default switches: unlinked and free delay.
    EXPECT_TRUE (e.isUnlinked);
    EXPECT_FALSE (e.isSynced);
}

TEST_F (Construction, LabelTextsBeforeAndAfterTheFirstRefresh)
{
    auto& e = open();

    struct Expected
    {
        juce::Label* label;
        const char* beforeTick;
        const char* afterTick;
    };
    // Only the parameters whose default is not 0 are acted on by the first tick, and the tick
    // writes the separated form: the dry/wet labels change their look, the others stay.
    const std::vector<Expected> expected {
        { e.delayDisplay.get(), "0.0ms", "0.0ms" },
        { e.feedbackDisplay.get(), "0.0%", "0.0%" },
        { e.panDisplay.get(), "0.0%", "0.0%" },
        { e.frequencyDisplay.get(), "0.0%", "0.0%" },
        { e.resonanceDisplay.get(), "0.0%", "0.0%" },
        { e.dryWetDisplay.get(), "50.0%", "50.0 %" },
        { e.outputDisplay.get(), "0.0db", "0.0db" },
        { e.delayDisplayB.get(), "0.0ms", "0.0ms" },
        { e.feedbackDisplayB.get(), "0.0%", "0.0%" },
        { e.panDisplayB.get(), "0.0%", "0.0%" },
        { e.frequencyDisplayB.get(), "0.0%", "0.0%" },
        { e.resonanceDisplayB.get(), "0.0%", "0.0%" },
        { e.dryWetDisplayB.get(), "50.0%", "50.0 %" },
        { e.outputDisplayB.get(), "0.0db", "0.0db" },
        { e.tempoLabel.get(), "120.00 BPM", "120.00 BPM" },
        { e.signatureLabel.get(), "Sig: 4/4", "Sig: 4/4" },
        { e.delaySummaryLabel.get(), "D:Free - Free", "D:Free - Free" },
    };
    // 14 value labels plus 3 info labels. The count guards against a label being dropped from the
    // table.
    ASSERT_EQ (expected.size(), 17u);

    for (const auto& x : expected)
        EXPECT_EQ (x.label->getText(), juce::String (x.beforeTick)) << x.label->getName();
    // One refresh, run by hand so the two loops see the text just before and just after it.
    tick();
    for (const auto& x : expected)
        EXPECT_EQ (x.label->getText(), juce::String (x.afterTick)) << x.label->getName();
}

TEST_F (Construction, LabelsAreStyledDisplaysThatCannotBeEdited)
{
    auto& e = open();
    // Names are in the same order as valueLabels, which the loop below relies on.
    const char* names[] = { "DelayDisplay",     "FeedbackDisplay", "PanDisplay",        "FrequencyDisplay",
                            "ResonanceDisplay", "DryWetDisplay",   "OutputDisplay",     "DelayDisplayB",
                            "FeedbackDisplayB", "PanDisplayB",     "FrequencyDisplayB", "ResonanceDisplayB",
                            "DryWetDisplayB",   "OutputDisplayB" };

    // The style shared by both kinds of label; justification differs between them and is checked
    // separately.
    const auto checkStyle = [] (juce::Label& label)
    {
        EXPECT_EQ (label.findColour (juce::Label::backgroundColourId), juce::Colour (0x00000000));
        EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xFF777777));
        EXPECT_EQ (label.findColour (juce::Label::outlineColourId), juce::Colour (0x19000000));
        EXPECT_EQ (label.getFont().getTypefaceName(), "Arial");
        EXPECT_EQ (label.getFont().getHeight(), 10.0f);
        EXPECT_TRUE (label.getFont().isBold());
        // Neither a single nor a double click opens an editor, so the read-outs cannot be typed
        // into.
        EXPECT_FALSE (label.isEditableOnSingleClick());
        EXPECT_FALSE (label.isEditableOnDoubleClick());
        EXPECT_FALSE (label.doesLossOfFocusDiscardChanges());
        EXPECT_TRUE (label.isVisible());
    };

    const auto values = valueLabels (e);
    for (size_t i = 0; i < values.size(); ++i)
    {
        SCOPED_TRACE (names[i]);
        // Each label's component name must match its position, which also catches an out-of-order
        // valueLabels.
        EXPECT_EQ (values[i]->getName(), names[i]);
        checkStyle (*values[i]);
        EXPECT_EQ (values[i]->getJustificationType(), juce::Justification (juce::Justification::centredLeft));
    }
    for (auto* label : infoLabels (e))
    {
        SCOPED_TRACE (label->getText());
        // Info labels are traced by their text because they have no name.
        EXPECT_TRUE (label->getName().isEmpty());
        checkStyle (*label);
        EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centred));
    }
}

TEST_F (Construction, TempoAndSignatureComeFromTheLastBlock)
{
    // The block runs before the editor exists, so the constructor must read the tempo and
    // signature on its own.
    playOneBlock (processor, 98.5, 6, 8);
    auto& e = open();
    // The tempo is shown with two decimals: 98.5 becomes 98.50.
    EXPECT_EQ (e.tempoLabel->getText(), "98.50 BPM");
    EXPECT_EQ (e.signatureLabel->getText(), "Sig: 6/8");

    playOneBlock (processor, 133.333, 7, 16);
    // A later block only shows after a refresh; 133.333 is shown as 133.33.
    tick();
    EXPECT_EQ (e.tempoLabel->getText(), "133.33 BPM");
    EXPECT_EQ (e.signatureLabel->getText(), "Sig: 7/16");
}

// A description, parameter ids with values set before the editor opens, and the checks to run on
// the opened editor.
struct OpeningCase
{
    const char* what;
    std::vector<std::pair<std::string, float>> settings;
    std::function<void (Editor&)> check;
};
// Prints only the description when a case fails.
void PrintTo (const OpeningCase& c, std::ostream* os)
{
    *os << c.what;
}

// Combines the editor fixture with a parameter, so each case opens its own editor.
class Opening : public EditorTest, public ::testing::WithParamInterface<OpeningCase>
{
};

TEST_P (Opening, FollowsTheParameters)
{
    SCOPED_TRACE (GetParam().what);
    // open applies the settings, then hands the new editor to the case's checks.
    GetParam().check (open (GetParam().settings));
}

INSTANTIATE_TEST_SUITE_P (
    Editor, Opening,
    ::testing::Values (
        OpeningCase { "a link switch just below 1 is off",
                      { { "fLinkModeButton", 0.999f } },
                      [] (Editor& e)
                      {
                          // 0.999 does not count as link on, the same exact-1.0 rule the switches
                          // use.
                          EXPECT_FALSE (e.linkModePanel->isVisible());
                          EXPECT_EQ (e.modeLegend->value, 0.0);
                          EXPECT_TRUE (e.isUnlinked);
                          EXPECT_TRUE (e.feedbackKnobRight->isVisible());
                      } },
        OpeningCase {
            "link shows the panel and hides the right-hand controls",
            { { "fLinkModeButton", 1.0f }, { "fStereoModeButton", 0.0f } },
            [] (Editor& e)
            {
                EXPECT_TRUE (e.linkModePanel->isVisible());
                // Link without ping-pong puts the legend halfway, at 0.5.
                EXPECT_EQ (e.modeLegend->value, 0.5);
                EXPECT_FALSE (e.isUnlinked);
                // When linked, every right-hand knob and right filter switch is hidden.
                for (juce::Component* c : std::initializer_list<juce::Component*> {
                         e.delayKnobRight.get(), e.delaySyncKnobRight.get(), e.feedbackKnobRight.get(),
                         e.panKnobRight.get(), e.frequencyKnobRight.get(), e.resonanceKnobRight.get(),
                         e.dryWetKnobRight.get(), e.outputKnobRight.get(), e.filterOnButtonB.get(),
                         e.filterLPButtonB.get(), e.filterHPButtonB.get() })
                    EXPECT_FALSE (c->isVisible());
                // The right read-out labels stay visible even though their knobs are hidden.
                for (auto* label : { e.delayDisplayB.get(), e.feedbackDisplayB.get(), e.outputDisplayB.get() })
                    EXPECT_TRUE (label->isVisible());
            } },
        OpeningCase { "ping-pong with link puts the legend at 1",
                      { { "fLinkModeButton", 1.0f }, { "fPingPongModeButton", 1.0f } },
                      [] (Editor& e)
                      {
                          EXPECT_EQ (e.modeLegend->value, 1.0);
                          EXPECT_TRUE (e.linkModePanel->isVisible());
                      } },
        OpeningCase { "ping-pong alone sets the legend but only link shows the panel",
                      { { "fPingPongModeButton", 1.0f } },
                      [] (Editor& e)
                      {
                          // Ping-pong drives the legend whether or not link is on; only the panel
                          // depends on link.
                          EXPECT_EQ (e.modeLegend->value, 1.0);
                          EXPECT_FALSE (e.linkModePanel->isVisible());
                          EXPECT_TRUE (e.isPingPong);
                      } },
        OpeningCase { "sync shows the note knob, and both delay knobs hold the delay",
                      { { "fDelaySyncButton", 1.0f }, { "fDelayLeft", 0.5f } },
                      [] (Editor& e)
                      {
                          EXPECT_TRUE (e.delaySyncKnobLeft->isVisible());
                          EXPECT_FALSE (e.delayKnobLeft->isVisible());
                          EXPECT_TRUE (e.delaySyncKnobRight->isVisible());
                          EXPECT_FALSE (e.delayKnobRight->isVisible());
                          // The one delay value sits on both the note knob and the free knob, so
                          // switching sync shows the same setting.
                          EXPECT_EQ (e.delaySyncKnobLeft->value, 0.5);
                          EXPECT_EQ (e.delayKnobLeft->value, 0.5);
                          EXPECT_EQ (e.delayDisplay->getText(), "1/8");
                          // The summary lists left then right; the right delay, at its default,
                          // reads 1/64.
                          EXPECT_EQ (e.delaySummaryLabel->getText(), "D:1/8 - 1/64");
                      } },
        OpeningCase { "low-pass and high-pass on one side show both shapes",
                      { { "fFilterHPButton", 1.0f } },
                      [] (Editor& e)
                      {
                          // High-pass is turned on while the left low-pass keeps its default on,
                          // so both left shapes show. The right side is untouched, so its
                          // high-pass stays hidden.
                          EXPECT_TRUE (e.lowPassShapeLeft->isVisible());
                          EXPECT_TRUE (e.highPassShapeLeft->isVisible());
                          EXPECT_FALSE (e.highPassShapeRight->isVisible());
                      } },
        OpeningCase { "high-pass alone on the right",
                      { { "fFilterLPButtonB", 0.0f }, { "fFilterHPButtonB", 1.0f } },
                      [] (Editor& e)
                      {
                          // Each side's shapes follow only that side's switches.
                          EXPECT_FALSE (e.lowPassShapeRight->isVisible());
                          EXPECT_TRUE (e.highPassShapeRight->isVisible());
                      } },
        OpeningCase { "the right feedback loop runs the other way",
                      { { "fFeedbackRight", 0.25f } },
                      [] (Editor& e)
                      {
                          // The right loop graphic runs inverted, 1 - 0.25 = 0.75, while the label
                          // still shows the parameter as 25.0%.
                          EXPECT_EQ (e.feedbackLoopRight->value, 0.75);
                          EXPECT_EQ (e.feedbackDisplayB->getText(), "25.0%");
                      } },
        OpeningCase { "out-of-range values are shown clamped",
                      { { "fFeedbackLeft", 1.5f }, { "fOutputRight", -1.0f } },
                      [] (Editor& e)
                      {
                          // 1.5 is clamped to 1.0 before it reaches the knob and the label, so the
                          // label reads 100.0%.
                          EXPECT_EQ (e.feedbackKnobLeft->value, 1.0);
                          EXPECT_EQ (e.feedbackDisplay->getText(), "100.0%");
                          // -1.0 is clamped to the bottom of the range, which the output read-out
                          // shows as -12.0db.
                          EXPECT_EQ (e.outputDisplayB->getText(), "-12.0db");
                      } },
        OpeningCase { "graphics take the knob values",
                      { { "fPanLeft", 0.25f },
                        { "fMixRight", 0.75f },
                        { "fOutputLeft", 1.0f },
                        { "fDelayLeft", 0.5f },
                        { "fFilterFreqLeft", 0.125f },
                        { "fFilterResLeft", 0.2f } },
                      [] (Editor& e)
                      {
                          // The graphics take their values from the knobs named in the settings,
                          // not from defaults.
                          EXPECT_EQ (e.panNeedleLeft->value, 0.25);
                          EXPECT_EQ (e.wetDryBarRight->value, 0.75);
                          EXPECT_EQ (e.outputSpeakerLeft->value, 1.0);
                          EXPECT_EQ (e.delayArrowLeft->arrowLength, 24);
                          EXPECT_EQ (e.delayArrowLeft->arrowColour, juce::Colour (0xFF96999C));
                          EXPECT_EQ (e.delayArrowLeft->thickness, 4.0f);
                          EXPECT_EQ (e.lowPassShapeLeft->cutoffValue, 0.125f);
                          // Both shapes on a side share one cutoff value.
                          EXPECT_EQ (e.highPassShapeLeft->cutoffValue, 0.125f);
                          EXPECT_EQ (e.lowPassShapeLeft->lineValue, 0.2f);
                          // The high-pass line is 1 minus the resonance, worked in double from the
                          // float 0.2 and cast back, so the comparison is exact.
                          EXPECT_EQ (e.highPassShapeLeft->lineValue, static_cast<float> (1.0 - double (0.2f)));
                          EXPECT_EQ (e.lowPassShapeLeft->fillColour, juce::Colour (0xFF96999C));
                          EXPECT_EQ (e.lowPassShapeLeft->lineColour, juce::Colour (0x555E5E5E));
                          EXPECT_EQ (e.lowPassShapeLeft->outlineColour.getAlpha(), 0);
                          EXPECT_TRUE (e.lowPassShapeLeft->drawEnabled);
                          // 0.125 of the height, rebuilt at the final 105 x 45
                          EXPECT_EQ (e.lowPassShapeLeft->curveEndY, 22.5f);
                      } }));

TEST_F (Construction, EveryEditorSharesOneLookAndFeelAndResetsItsColours)
{
    open();
    // One instance is shared by every editor, and it is also installed as juce's default look and
    // feel.
    auto* shared = Editor::getSharedLookAndFeel();
    ASSERT_NE (shared, nullptr);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
    // Child controls use it, since they set no look and feel of their own.
    EXPECT_EQ (&editor->onButton->getLookAndFeel(), shared);

    // Someone changes the colours between two editors; the next editor sets them again.
    shared->setColour (juce::Slider::thumbColourId, juce::Colours::red);
    shared->setColour (juce::Slider::textBoxTextColourId, juce::Colours::red);
    editor.reset();
    // Destroying the editor does not destroy the shared instance.
    EXPECT_EQ (Editor::getSharedLookAndFeel(), shared) << "kept after the editor is gone";

    QVPluginAudioProcessor second;
    // A fresh processor and editor pair; its constructor must write the slider colours again.
    Editor again (second);
    EXPECT_EQ (Editor::getSharedLookAndFeel(), shared);
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), shared);
    EXPECT_EQ (shared->findColour (juce::Slider::backgroundColourId), juce::Colour (0x33BCBEC1));
    // The thumb and the text-box outline are fully transparent, not left at juce's defaults.
    EXPECT_EQ (shared->findColour (juce::Slider::thumbColourId), juce::Colour (0x00000000));
    EXPECT_EQ (shared->findColour (juce::Slider::textBoxOutlineColourId), juce::Colour (0x00000000));
    EXPECT_EQ (shared->findColour (juce::Slider::textBoxTextColourId), juce::Colour (0x70000000));
}

TEST_F (Construction, PaintsGreyUnderTheBackgroundAndTheBackgroundCoversIt)
{
    auto& e = open();
    // Same size as the editor, cleared to transparent, so only what paint draws shows up.
    juce::Image own (juce::Image::ARGB, 525, 312, true);
    {
        juce::Graphics g (own);
        // Only the editor's own paint runs here; its children are not drawn.
        e.paint (g);
    }
    // Opposite corners test that the grey fill covers the whole editor.
    EXPECT_EQ (own.getPixelAt (0, 0), juce::Colour (0xFFE6E6E6));
    EXPECT_EQ (own.getPixelAt (524, 311), juce::Colour (0xFFE6E6E6));

    // With the children, the background's own picture is what shows where no other control lies.
    const auto whole = e.createComponentSnapshot (e.getLocalBounds(), true, 1.0f);
    const auto face = e.background->createComponentSnapshot (e.background->getLocalBounds(), true, 1.0f);
    ASSERT_EQ (whole.getBounds(), face.getBounds());
    // At these three points no other control lies, so the full editor must equal the background
    // pixel for pixel.
    for (const auto& p : { juce::Point<int> (0, 0), juce::Point<int> (524, 311), juce::Point<int> (2, 150) })
        EXPECT_EQ (whole.getPixelAt (p.x, p.y), face.getPixelAt (p.x, p.y)) << p.toString();
    // The background is opaque at the corner, so the grey from paint never shows through it.
    EXPECT_TRUE (face.getPixelAt (0, 0).isOpaque());
}

// At scale 2 (a high-density screen, a host's scale, qvsnapshot --scale 2) the editor keeps its
// logical size and is drawn from the 2x artwork: a knob, down to its value label, is its 2x frame
// over the 2x face.
TEST_F (Construction, AtScaleTwoKeepsItsSizeAndDrawsTheDoubleSizeArtwork)
{
    namespace A = qv::assets;
    // A feedback value of 0.6 gives the knob a non-zero frame offset, so a frame other than the
    // first is under test.
    auto& e = open ({ { "fFeedbackLeft", 0.6f } });
    const auto whole = e.createComponentSnapshot (e.getLocalBounds(), true, 2.0f);
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 525, 312));
    // The snapshot is in physical pixels, twice the logical 525 x 312.
    ASSERT_EQ (whole.getBounds(), juce::Rectangle<int> (0, 0, 1050, 624));

    const auto& knob = *e.feedbackKnobLeft;
    ASSERT_NE (knob.frameOffset, 0);
    // The area runs from the knob's top down to its value label, doubled into physical pixels.
    const auto area = knob.getBounds().withBottom (e.feedbackDisplay->getY()) * 2;
    // The copy gives the test its own pixels, so drawing on it leaves the cached background
    // unchanged.
    auto expected = A::load (A::mainBackground, A::Density::twice).getClippedImage (area).createCopy();
    {
        juce::Graphics g (expected);
        // The 2x strip is shifted by twice the knob's frame offset, because that offset is in
        // logical pixels.
        g.drawImageAt (A::load (A::rotaryKnob, A::Density::twice), 0, 2 * knob.frameOffset);
    }

    // Every pixel is counted rather than stopping at the first mismatch, so a failure shows how
    // much of the area differs.
    int differing = 0;
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            differing += whole.getPixelAt (area.getX() + x, area.getY() + y) != expected.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (differing, 0);
}
} // namespace
