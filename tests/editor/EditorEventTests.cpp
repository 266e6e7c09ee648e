// Clicks and drags: the parameter writes the host hears, in order, and what the switch groups,
// link mode and the about panel do with the controls.
#include "EditorTestSupport.h"

#include <functional>

using Editor = QVPluginAudioProcessorEditor;

namespace
{

// What switching link on copies when the left side holds the defaults.
const Writes defaultCopy { { "fDelayRight", 0.0f },      { "fFeedbackRight", 0.0f },  { "fPanRight", 0.0f },
                           { "fFilterFreqRight", 0.0f }, { "fFilterResRight", 0.0f }, { "fMixRight", 0.5f },
                           { "fOutputRight", 0.5f },     { "fFilterLPButton", 1.0f }, { "fFilterHPButton", 0.0f },
                           { "fFilterLPButtonB", 1.0f }, { "fFilterHPButtonB", 0.0f } };

// Each knob runs twice, once in stereo mode and once linked, so the mirrored right-hand write can
// be checked both present and absent.
class KnobTurn : public EditorTest, public ::testing::WithParamInterface<std::tuple<KnobCase, bool>>
{
};

TEST_P (KnobTurn, WritesTheKnobsOwnValueAndTheRightSideWhileLinked)
{
    // The tuple holds the knob's case and whether this run opens the editor in link mode.
    const auto& [c, isLinked] = GetParam();
    SCOPED_TRACE (std::string (c.name) + (isLinked ? " linked" : " stereo"));
    // Default settings mean stereo mode; the shared linked settings switch link on before the
    // editor reads the parameters.
    auto& e = open (isLinked ? linked : Settings {});
    tick();
    // The log is made after opening and the first refresh, so it holds only the writes caused by
    // the steps below.
    ParameterLog log (processor);

    // The framework slider moves to 0.9 and notifies; the knob's own value is what is written.
    const auto k = c.get (e);
    // 0.3 is set on the knob itself and 0.9 on the framework slider; a write of 0.3 shows the
    // handler reads the knob, not the slider.
    k.strip->setKnobValue (0.3);
    // Synchronous notification runs the handler before the check, so nothing depends on the
    // message loop.
    k.slider->setValue (0.9, juce::sendNotificationSync);

    Writes expected { { c.parameter, 0.3f } };
    // Only a knob with a right-hand partner adds a second write, and only while linked; for
    // example a linked left feedback turn expects its own parameter at 0.3 and then the partner at
    // 0.3.
    if (isLinked && c.alsoWhenLinked != nullptr)
        expected.push_back ({ c.alsoWhenLinked, 0.3f });
    // The comparison covers order and count, so an extra, missing or reordered write fails the
    // test.
    EXPECT_EQ (log.writes, expected);
}

// Combine pairs every knob with false and true, giving two runs per knob.
INSTANTIATE_TEST_SUITE_P (Editor, KnobTurn, ::testing::Combine (::testing::ValuesIn (everyKnob()), ::testing::Bool()));

using Events = EditorTest;

// Displays share the slider type with the knobs, so moving them must not reach the host.
TEST_F (Events, TheModeLegendAndTheDisplaysWriteNothing)
{
    auto& e = open();
    ParameterLog log (processor);
    // Adding 0.7 asks each display to move; with synchronous notification any handler would
    // already have written before the check.
    for (juce::Slider* display : std::initializer_list<juce::Slider*> {
             e.modeLegend.get(), e.panNeedleLeft.get(), e.feedbackLoopRight.get(), e.wetDryBarLeft.get() })
        display->setValue (display->getValue() + 0.7, juce::sendNotificationSync);
    EXPECT_TRUE (log.writes.empty());
}

// A real drag: the framework's handler notifies before the knob takes the new angle, so every
// write carries the value of the previous mouse event.
TEST_F (Events, ADraggedKnobWritesTheValueOfThePreviousDragEvent)
{
    // Feedback starts at 0.5 so the drag path has room to move the knob away from an end.
    auto& e = open ({ { "fFeedbackLeft", 0.5f } });
    // The refresh gives the knob the parameter's value before the press.
    tick();
    auto& k = *e.feedbackKnobLeft;
    ParameterLog log (processor);

    // The first point serves both for the press and for the first drag; the other two points
    // continue the same drag.
    const juce::Point<float> path[] = { { 31.0f, 1.0f }, { 20.0f, 3.0f }, { 26.0f, 8.0f } };
    // The press is built with the last flag off and each drag with it on.
    k.mouseDown (mouseEventAt (k, path[0], false));

    // The list starts with the value before any drag, so entry i is the knob's value just before
    // drag i and entry i+1 just after it.
    std::vector<double> knobValues { k.value };
    for (const auto& p : path)
    {
        const double frameworkBefore = k.getValue();
        k.mouseDrag (mouseEventAt (k, p, true));
        // Without a change on the framework slider no notification fires and the write count would
        // no longer line up with the drags.
        ASSERT_NE (k.getValue(), frameworkBefore) << "each step must move the framework slider to notify";
        knobValues.push_back (k.value);
    }
    // The last drag must move the knob itself too, or the one-behind write could not be told apart
    // from the current value.
    ASSERT_NE (knobValues[2], knobValues[3]);

    // The press itself may already notify (with the value before any drag); the drags follow.
    ASSERT_GE (log.writes.size(), 3u);
    // Only the last three writes are compared, because the press may add a write of its own in
    // front of them.
    const Writes dragWrites (log.writes.end() - 3, log.writes.end());
    // Each drag writes the value from before it: entries 0, 1 and 2, never entry 3.
    EXPECT_EQ (dragWrites,
               (Writes { { "fFeedbackLeft", static_cast<float> (knobValues[0]) },
                         { "fFeedbackLeft", static_cast<float> (knobValues[1]) },
                         { "fFeedbackLeft", static_cast<float> (knobValues[2]) } }));
    // The parameter ends on entry 2, the value before the final drag.
    EXPECT_EQ (parameterValue (processor, "fFeedbackLeft"), static_cast<float> (knobValues[2]));

    // The refresh then puts the knob back to the parameter, one step behind the mouse.
    tick();
    // The knob takes back the float the parameter stores, so the expected value is entry 2 rounded
    // through float, not entry 3.
    EXPECT_EQ (k.value, static_cast<double> (static_cast<float> (knobValues[2])));
}

//==============================================================================
struct ClickCase
{
    // Case name, also printed by gtest as the test's label.
    const char* what;
    // Parameter values set before the editor opens.
    Settings before;
    // Picks the button to click from the open editor.
    std::function<juce::Button*(Editor&)> button;
    // Every write expected from the click, in order; empty means the click must write nothing.
    Writes expected;
    // Extra checks on the editor after the click; may be empty.
    std::function<void (Editor&)> check;
};
// Prints just the name, so gtest shows a readable case instead of raw bytes.
void PrintTo (const ClickCase& c, std::ostream* os)
{
    *os << c.what;
}

// Takes a pointer to one of the editor's owning members and returns a function that fetches the
// raw pointer and upcasts it to a button.
template <typename Member> std::function<juce::Button*(Editor&)> button (Member member)
{
    // The member is captured by value, so the function stays valid after this call returns.
    return [member] (Editor& e) { return static_cast<juce::Button*> ((e.*member).get()); };
}

class Click : public EditorTest, public ::testing::WithParamInterface<ClickCase>
{
};

// Every click case opens with its own settings, refreshes, clicks once and compares the full write
// list.
TEST_P (Click, WritesInOrderAndSetsTheGroup)
{
    const auto& c = GetParam();
    SCOPED_TRACE (c.what);
    auto& e = open (c.before);
    tick();
    ParameterLog log (processor);
    click (*c.button (e));
    EXPECT_EQ (log.writes, c.expected);
    // An empty check function is skipped, which is what the empty check below relies on.
    if (c.check)
        c.check (e);
}

// An empty function, for cases that need only the write comparison.
const auto noCheck = std::function<void (Editor&)> {};

// Power is on by default, so a plain click writes 0.0 and a click from 0.0 writes 1.0.
INSTANTIATE_TEST_SUITE_P (
    Power, Click,
    ::testing::Values (
        ClickCase { "power off",
                    {},
                    button (&Editor::onButton),
                    { { "fOnButton", 0.0f } },
                    [] (Editor& e) { EXPECT_FALSE (e.onButton->getToggleState()); } },
        ClickCase {
            "power on", { { "fOnButton", 0.0f } }, button (&Editor::onButton), { { "fOnButton", 1.0f } }, noCheck },
        // Only 0.0 flips to 1.0: a value a host left in between turns the switch off.
        ClickCase { "power left at 0.5",
                    { { "fOnButton", 0.5f } },
                    button (&Editor::onButton),
                    { { "fOnButton", 0.0f } },
                    noCheck }));

// Each input selector acts as one of three: the click writes 0.0 to the other two first and 1.0 to
// itself last, even when it was already on.
INSTANTIATE_TEST_SUITE_P (
    InputGroup, Click,
    ::testing::Values (
        ClickCase { "left input",
                    {},
                    button (&Editor::leftSelButton),
                    { { "fRightSelButton", 0.0f }, { "fStereoSelButton", 0.0f }, { "fLeftSelButton", 1.0f } },
                    [] (Editor& e)
                    {
                        // The clicked switch holds 1.0 and the others 0.0, matching what was
                        // written.
                        EXPECT_EQ (e.leftSelButton->value, 1.0);
                        EXPECT_EQ (e.rightSelButton->value, 0.0);
                        EXPECT_EQ (e.stereoSelButton->value, 0.0);
                        EXPECT_TRUE (e.leftSelButton->getToggleState());
                    } },
        ClickCase { "left input while already on stays on",
                    { { "fLeftSelButton", 1.0f }, { "fStereoSelButton", 0.0f } },
                    button (&Editor::leftSelButton),
                    { { "fRightSelButton", 0.0f }, { "fStereoSelButton", 0.0f }, { "fLeftSelButton", 1.0f } },
                    [] (Editor& e) { EXPECT_EQ (e.leftSelButton->value, 1.0); } },
        ClickCase { "right input",
                    {},
                    button (&Editor::rightSelButton),
                    { { "fLeftSelButton", 0.0f }, { "fStereoSelButton", 0.0f }, { "fRightSelButton", 1.0f } },
                    [] (Editor& e)
                    {
                        EXPECT_EQ (e.rightSelButton->value, 1.0);
                        EXPECT_EQ (e.stereoSelButton->value, 0.0);
                    } },
        ClickCase { "stereo input from left",
                    { { "fLeftSelButton", 1.0f }, { "fStereoSelButton", 0.0f } },
                    button (&Editor::stereoSelButton),
                    { { "fLeftSelButton", 0.0f }, { "fRightSelButton", 0.0f }, { "fStereoSelButton", 1.0f } },
                    [] (Editor& e)
                    {
                        EXPECT_EQ (e.leftSelButton->value, 0.0);
                        EXPECT_EQ (e.stereoSelButton->value, 1.0);
                    } }));

// Low-pass and high-pass exclude each other on each side; filter power is on by default, and
// linked clicks on the left also write the right-hand twin.
INSTANTIATE_TEST_SUITE_P (
    Filters, Click,
    ::testing::Values (
        ClickCase { "filter power", {}, button (&Editor::filterOnButton), { { "fFilterOnButton", 0.0f } }, noCheck },
        ClickCase { "filter power linked",
                    linked,
                    button (&Editor::filterOnButton),
                    { { "fFilterOnButton", 0.0f }, { "fFilterOnButtonB", 0.0f } },
                    noCheck },
        ClickCase { "high-pass",
                    {},
                    button (&Editor::filterHPButton),
                    { { "fFilterLPButton", 0.0f }, { "fFilterHPButton", 1.0f } },
                    [] (Editor& e)
                    {
                        // Only the left side changes: the right low-pass shape stays shown and the
                        // right high-pass switch stays at 0.0.
                        EXPECT_EQ (e.filterLPButton->value, 0.0);
                        EXPECT_FALSE (e.lowPassShapeLeft->isVisible());
                        EXPECT_TRUE (e.highPassShapeLeft->isVisible());
                        EXPECT_TRUE (e.lowPassShapeRight->isVisible());
                        EXPECT_EQ (e.filterHPButtonB->value, 0.0);
                    } },
        ClickCase { "high-pass linked also sets the hidden right switches",
                    linked,
                    button (&Editor::filterHPButton),
                    { { "fFilterLPButton", 0.0f },
                      { "fFilterHPButton", 1.0f },
                      { "fFilterLPButtonB", 0.0f },
                      { "fFilterHPButtonB", 1.0f } },
                    [] (Editor& e)
                    {
                        // While linked the right switches are hidden yet still follow the left,
                        // and the right shapes change with them.
                        EXPECT_FALSE (e.filterHPButtonB->isVisible());
                        EXPECT_EQ (e.filterHPButtonB->value, 1.0);
                        EXPECT_EQ (e.filterLPButtonB->value, 0.0);
                        EXPECT_FALSE (e.lowPassShapeRight->isVisible());
                        EXPECT_TRUE (e.highPassShapeRight->isVisible());
                    } },
        ClickCase { "low-pass back from high-pass",
                    { { "fFilterLPButton", 0.0f }, { "fFilterHPButton", 1.0f } },
                    button (&Editor::filterLPButton),
                    { { "fFilterLPButton", 1.0f }, { "fFilterHPButton", 0.0f } },
                    [] (Editor& e)
                    {
                        EXPECT_TRUE (e.lowPassShapeLeft->isVisible());
                        EXPECT_FALSE (e.highPassShapeLeft->isVisible());
                    } },
        ClickCase { "low-pass clicked while on stays on",
                    {},
                    button (&Editor::filterLPButton),
                    { { "fFilterLPButton", 1.0f }, { "fFilterHPButton", 0.0f } },
                    [] (Editor& e) { EXPECT_EQ (e.filterLPButton->value, 1.0); } },
        ClickCase {
            "right filter power", {}, button (&Editor::filterOnButtonB), { { "fFilterOnButtonB", 0.0f } }, noCheck },
        ClickCase { "right high-pass",
                    {},
                    button (&Editor::filterHPButtonB),
                    { { "fFilterLPButtonB", 0.0f }, { "fFilterHPButtonB", 1.0f } },
                    [] (Editor& e)
                    {
                        EXPECT_FALSE (e.lowPassShapeRight->isVisible());
                        EXPECT_TRUE (e.highPassShapeRight->isVisible());
                        EXPECT_TRUE (e.lowPassShapeLeft->isVisible());
                    } },
        ClickCase { "right low-pass",
                    { { "fFilterLPButtonB", 0.0f }, { "fFilterHPButtonB", 1.0f } },
                    button (&Editor::filterLPButtonB),
                    { { "fFilterLPButtonB", 1.0f }, { "fFilterHPButtonB", 0.0f } },
                    [] (Editor& e)
                    {
                        EXPECT_TRUE (e.lowPassShapeRight->isVisible());
                        EXPECT_FALSE (e.highPassShapeRight->isVisible());
                    } },
        // Hidden while linked: a click cannot reach them.
        ClickCase { "right switches while linked", linked, button (&Editor::filterHPButtonB), {}, noCheck }));

// The mode legend reads 0.0 for stereo, 0.5 for link and 1.0 for ping-pong; ping-pong implies
// link, and every click that leaves link on writes the left-to-right copy again.
INSTANTIATE_TEST_SUITE_P (
    ChannelMode, Click,
    ::testing::Values (
        ClickCase { "stereo from link with ping-pong",
                    linked + Settings { { "fPingPongModeButton", 1.0f } },
                    button (&Editor::stereoModeButton),
                    { { "fLinkModeButton", 0.0f }, { "fPingPongModeButton", 0.0f }, { "fStereoModeButton", 1.0f } },
                    [] (Editor& e)
                    {
                        // Leaving link hides the link panel and shows the right-hand knobs and
                        // switches again.
                        EXPECT_EQ (e.modeLegend->value, 0.0);
                        EXPECT_FALSE (e.linkModePanel->isVisible());
                        EXPECT_TRUE (e.isUnlinked);
                        EXPECT_FALSE (e.isPingPong);
                        EXPECT_TRUE (e.feedbackKnobRight->isVisible());
                        EXPECT_TRUE (e.filterHPButtonB->isVisible());
                    } },
        ClickCase { "link from stereo",
                    {},
                    button (&Editor::linkModeButton),
                    Writes { { "fStereoModeButton", 0.0f }, { "fLinkModeButton", 1.0f } } + defaultCopy,
                    [] (Editor& e)
                    {
                        // In link mode the right knobs are hidden and the right displays remain to
                        // show the copied values.
                        EXPECT_EQ (e.modeLegend->value, 0.5);
                        EXPECT_TRUE (e.linkModePanel->isVisible());
                        EXPECT_FALSE (e.isUnlinked);
                        EXPECT_EQ (e.stereoModeButton->value, 0.0);
                        EXPECT_FALSE (e.feedbackKnobRight->isVisible());
                        EXPECT_FALSE (e.delayKnobRight->isVisible());
                        EXPECT_TRUE (e.feedbackDisplayB->isVisible());
                    } },
        ClickCase { "link while ping-pong is on keeps it",
                    { { "fPingPongModeButton", 1.0f } },
                    button (&Editor::linkModeButton),
                    Writes { { "fStereoModeButton", 0.0f }, { "fLinkModeButton", 1.0f } } + defaultCopy,
                    [] (Editor& e)
                    {
                        // Ping-pong stays on through the link click, so the legend reads 1.0, not
                        // 0.5.
                        EXPECT_EQ (e.modeLegend->value, 1.0);
                        EXPECT_EQ (e.pingPongModeButton->value, 1.0);
                    } },
        ClickCase {
            "ping-pong from stereo",
            {},
            button (&Editor::pingPongModeButton),
            Writes { { "fStereoModeButton", 0.0f }, { "fLinkModeButton", 1.0f }, { "fPingPongModeButton", 1.0f } }
                + defaultCopy,
            [] (Editor& e)
            {
                // Ping-pong from stereo turns link on as well, as the writes show.
                EXPECT_EQ (e.modeLegend->value, 1.0);
                EXPECT_TRUE (e.linkModePanel->isVisible());
                EXPECT_EQ (e.linkModeButton->value, 1.0);
                EXPECT_TRUE (e.isPingPong);
            } },
        ClickCase {
            "ping-pong off leaves link on", linked + Settings { { "fPingPongModeButton", 1.0f } },
            button (&Editor::pingPongModeButton),
            Writes { { "fStereoModeButton", 0.0f }, { "fLinkModeButton", 1.0f }, { "fPingPongModeButton", 0.0f } }
                + defaultCopy,
            [] (Editor& e)
            {
                // With ping-pong off but link still on, the legend falls back to 0.5.
                EXPECT_EQ (e.modeLegend->value, 0.5);
                EXPECT_EQ (e.linkModeButton->value, 1.0);
                EXPECT_FALSE (e.isUnlinked);
            } }));

// Sync, triplet and dotted: triplet and dotted exclude each other, each writing itself before
// clearing the other.
INSTANTIATE_TEST_SUITE_P (
    NoteValues, Click,
    ::testing::Values (ClickCase { "sync on",
                                   {},
                                   button (&Editor::delaySyncButton),
                                   { { "fDelaySyncButton", 1.0f } },
                                   [] (Editor& e)
                                   {
                                       EXPECT_TRUE (e.isSynced);
                                       EXPECT_TRUE (e.delaySyncKnobLeft->isVisible());
                                       EXPECT_FALSE (e.delayKnobLeft->isVisible());
                                       // Syncing from the default delay shows 1/64 on the display
                                       // and on both halves of the summary.
                                       EXPECT_EQ (e.delayDisplay->getText(), "1/64");
                                       EXPECT_EQ (e.delaySummaryLabel->getText(), "D:1/64 - 1/64");
                                   } },
                       ClickCase { "sync off",
                                   { { "fDelaySyncButton", 1.0f }, { "fDelayLeft", 0.5f } },
                                   button (&Editor::delaySyncButton),
                                   { { "fDelaySyncButton", 0.0f } },
                                   [] (Editor& e)
                                   {
                                       EXPECT_FALSE (e.isSynced);
                                       // The free delay reads 0.5 as 500.0ms once sync is off.
                                       EXPECT_EQ (e.delayDisplay->getText(), "500.0ms");
                                   } },
                       // The texts change only at the next tick, when the refresh sees the parameters.
                       ClickCase {
                           "triplet while dotted",
                           { { "fDelaySyncButton", 1.0f }, { "fDelayDotButton", 1.0f }, { "fDelayLeft", 0.5f } },
                           button (&Editor::delayTripletButton),
                           { { "fDelayTripletButton", 1.0f }, { "fDelayDotButton", 0.0f } },
                           [] (Editor& e)
                           {
                               EXPECT_TRUE (e.isTriplet);
                               EXPECT_FALSE (e.isDotted);
                               EXPECT_EQ (e.delayDotButton->value, 0.0);
                               // Right after the click the display still shows the dotted note;
                               // the next refresh replaces it with the triplet.
                               EXPECT_EQ (e.delayDisplay->getText(), "1/8.");
                               e.timerCallback();
                               EXPECT_EQ (e.delayDisplay->getText(), "1/8T");
                           } },
                       ClickCase { "dotted while triplet",
                                   { { "fDelayTripletButton", 1.0f } },
                                   button (&Editor::delayDotButton),
                                   { { "fDelayDotButton", 1.0f }, { "fDelayTripletButton", 0.0f } },
                                   [] (Editor& e)
                                   {
                                       EXPECT_TRUE (e.isDotted);
                                       EXPECT_FALSE (e.isTriplet);
                                       EXPECT_EQ (e.delayTripletButton->value, 0.0);
                                   } },
                       ClickCase { "triplet off",
                                   { { "fDelayTripletButton", 1.0f } },
                                   button (&Editor::delayTripletButton),
                                   { { "fDelayTripletButton", 0.0f }, { "fDelayDotButton", 0.0f } },
                                   [] (Editor& e) { EXPECT_FALSE (e.isTriplet); } }));

//==============================================================================
TEST_F (Events, LinkCopiesTheLeftSideInOrder)
{
    // Each left value differs, so every copied write shows both its source and its place in the
    // order.
    auto& e = open ({ { "fDelayLeft", 0.11f },
                      { "fFeedbackLeft", 0.22f },
                      { "fPanLeft", 0.33f },
                      { "fFilterFreqLeft", 0.44f },
                      { "fFilterResLeft", 0.55f },
                      { "fMixLeft", 0.66f },
                      { "fOutputLeft", 0.77f },
                      { "fFilterLPButton", 0.0f },
                      { "fFilterHPButton", 1.0f },
                      { "fFilterOnButton", 0.0f } });
    tick();
    ParameterLog log (processor);
    // Clicking link from stereo triggers the left-to-right copy.
    click (*e.linkModeButton);

    // The order is the two mode switches, the seven knobs, then the left filter type rewritten,
    // then the right filter type copied from it.
    EXPECT_EQ (log.writes,
               (Writes { { "fStereoModeButton", 0.0f },
                         { "fLinkModeButton", 1.0f },
                         { "fDelayRight", 0.11f },
                         { "fFeedbackRight", 0.22f },
                         { "fPanRight", 0.33f },
                         { "fFilterFreqRight", 0.44f },
                         { "fFilterResRight", 0.55f },
                         { "fMixRight", 0.66f },
                         { "fOutputRight", 0.77f },
                         { "fFilterLPButton", 0.0f },
                         { "fFilterHPButton", 1.0f },
                         { "fFilterLPButtonB", 0.0f },
                         { "fFilterHPButtonB", 1.0f } }));
    // The right shapes follow the copied high-pass.
    EXPECT_FALSE (e.lowPassShapeRight->isVisible());
    EXPECT_TRUE (e.highPassShapeRight->isVisible());

    // The right filter power is shown like the left but its parameter is not written.
    EXPECT_EQ (e.filterOnButtonB->value, 0.0);
    // The right filter power parameter keeps its default of 1.0 although its switch shows the
    // left's 0.0.
    EXPECT_EQ (parameterValue (processor, "fFilterOnButtonB"), 1.0f);
    EXPECT_EQ (e.outputDisplayB->getText(), "6.5db");
    // 0.11 on the left delay reads 110.0ms on the right display after the copy.
    EXPECT_EQ (e.delayDisplayB->getText(), "110.0ms");
}

TEST_F (Events, LinkWithNeitherFilterTypeLeavesTheRightShapes)
{
    // With low-pass off and high-pass at its default, neither filter type is chosen on the left.
    auto& e = open ({ { "fFilterLPButton", 0.0f } });
    tick();
    click (*e.linkModeButton);
    // With no type chosen, the right side keeps its low-pass shape.
    EXPECT_TRUE (e.lowPassShapeRight->isVisible());
    EXPECT_FALSE (e.highPassShapeRight->isVisible());
}

TEST_F (Events, LinkWhileSyncedWritesTheRightDelayTwiceFreeKnobFirst)
{
    // Synced, both left delay knobs stand for the one delay parameter.
    auto& e = open ({ { "fDelaySyncButton", 1.0f }, { "fDelayLeft", 0.5f } });
    tick();
    // The two left delay knobs hold one parameter; tell them apart to see the order.
    e.delaySyncKnobLeft->setKnobValue (0.75);
    ParameterLog log (processor);
    click (*e.linkModeButton);

    ASSERT_GE (log.writes.size(), 5u);
    // Writes 0 and 1 are the mode switches; the free knob's copy comes next.
    EXPECT_EQ (log.writes[2], (Write { "fDelayRight", 0.5f }));
    EXPECT_EQ (log.writes[3], (Write { "fDelayRight", 0.75f }));
    EXPECT_EQ (log.writes[4].name, "fFeedbackRight");
    // The note knob's write comes last and so the parameter keeps 0.75.
    EXPECT_EQ (parameterValue (processor, "fDelayRight"), 0.75f);
}

TEST_F (Events, LinkedKnobsDriveBothSidesThroughTheRefresh)
{
    // Linked and synced, so the left note knob drives both delay parameters.
    auto& e = open (linked + Settings { { "fDelaySyncButton", 1.0f } });
    tick();
    ParameterLog log (processor);
    e.delaySyncKnobLeft->setKnobValue (0.5);
    // As with a turn, the knob's own 0.5 is written, not the slider's 0.1.
    e.delaySyncKnobLeft->setValue (0.1, juce::sendNotificationSync);
    EXPECT_EQ (log.writes, (Writes { { "fDelayLeft", 0.5f }, { "fDelayRight", 0.5f } }));
    tick();
    // After the refresh 0.5 reads as 1/8 on both sides, and the right note knob has taken the same
    // value.
    EXPECT_EQ (e.delayDisplay->getText(), "1/8");
    EXPECT_EQ (e.delayDisplayB->getText(), "1/8");
    EXPECT_EQ (e.delaySyncKnobRight->value, 0.5);
}

//==============================================================================
TEST_F (Events, InfoAreaOpensTheAboutPanelWithItsBadge)
{
    auto& e = open();
    // The info button shows the about panel and the version badge.
    click (*e.infoButton);
    EXPECT_TRUE (e.aboutPanel->isVisible());
    EXPECT_TRUE (e.versionBadge->isVisible());
    // The badge carries the version text shown here.
    EXPECT_EQ (e.versionBadge->versionLabel->getText(), "R1.2.0");

    // "Showing" means on screen. Headless the editor never is, so a click on the panel finds it
    // not showing and leaves both as they are; the closing half is the decision table's
    // (EditorTextTests), which the editor consults with the panel's isShowing().
    ASSERT_FALSE (e.aboutPanel->isShowing());
    ParameterLog log (processor);
    // A click on the panel while it is not on screen leaves it and the badge open.
    click (*e.aboutPanel);
    EXPECT_TRUE (e.aboutPanel->isVisible());
    EXPECT_TRUE (e.versionBadge->isVisible());
    // Opening and clicking the panel write no parameter.
    EXPECT_TRUE (log.writes.empty());
}
} // namespace
