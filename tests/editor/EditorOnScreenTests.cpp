// The editor in a real window on a virtual display (the framework builds accessibility handlers
// only for components in a window): the tree a screen reader walks, and keys pressed through the
// window as a user presses them. Run by the gui tier (tests/editor/CMakeLists.txt).
#include "EditorTestSupport.h"

#include <optional>

// The framework's own step of its message loop (juce_events, Linux), for the clicks that buttons
// post to themselves.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

using Editor = QVPluginAudioProcessorEditor;
using Role = juce::AccessibilityRole;

namespace
{
// Runs every message waiting on the system queue and returns as soon as it is empty, so clicks
// that buttons post to themselves have landed before a test checks their writes.
void deliverPostedMessages()
{
    // With true, the call returns instead of blocking when nothing is pending, which is what ends
    // this loop.
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

// Polls a condition for up to 300 rounds of 10 ms, about three seconds, draining posted messages
// each round; the result is a last check after the loop, so a condition that turns true on the
// final round still counts.
template <typename Condition> bool waitFor (Condition condition)
{
    for (int i = 0; i < 300 && ! condition(); ++i)
    {
        deliverPostedMessages();
        juce::Thread::sleep (10);
    }
    return condition();
}

// Fixture that puts the editor in a real window and feeds keys and mouse events through its peer,
// the way the display server would, rather than calling the components directly.
class OnScreen : public EditorTest
{
protected:
    Editor& show (const Settings& settings = {})
    {
        // Destroys any editor a previous call left open, so each call starts from a fresh window
        // with the given settings.
        editor.reset();
        setDefaults();
        auto& e = open (settings);
        tick();
        // Style flags of 0 give the editor its own peer with no extra window decorations; without
        // a peer there are no accessibility handlers and no key events.
        e.addToDesktop (0);
        e.setVisible (true);
        e.toFront (true);
        // The window manager maps the window a moment later; asking before that does nothing. The
        // framework then hands the focus to the editor when the window's focus event arrives, which
        // must be over before a test puts the focus anywhere.
        EXPECT_TRUE (waitFor (
            [&e]
            {
                // A request made before the window is mapped does nothing, so it is repeated on
                // every poll until the peer reports the focus.
                if (! e.getPeer()->isFocused())
                    e.getPeer()->grabFocus();
                // Passing true also counts focus held by a child, so this holds once the framework
                // has handed the focus to the editor or anything inside it.
                return e.getPeer()->isFocused() && e.hasKeyboardFocus (true);
            }))
            << "the window never got the keyboard focus";
        return e;
    }

    // Like show(), with link mode switched on by a click, which copies the left side to the right.
    Editor& showLinked (const Settings& settings)
    {
        auto& e = show (settings);
        // Link mode is switched on by a click rather than by settings, so the copy of the left
        // side to the right happens as it does for a user.
        click (*e.linkModeButton);
        // Lets the editor pick up the changed parameters before the test reads the tree or the
        // focus order.
        tick();
        return e;
    }

    void press (const juce::KeyPress& key)
    {
        // Going through the peer makes the framework route the key to whatever holds the focus, as
        // it does for a real key, before the draining that follows.
        editor->getPeer()->handleKeyPress (key);
        deliverPostedMessages();
    }

    // A press and release of the left button, through the window as the display server sends it.
    void clickThroughTheWindow (juce::Component& c)
    {
        auto* peer = editor->getPeer();
        // Peer events are in the editor's coordinates, so the centre of c is converted from c's
        // own space.
        const auto at = editor->getLocalPoint (&c, c.getLocalBounds().getCentre()).toFloat();
        const auto time = juce::Time::currentTimeMillis();
        // Sends a press with the left button down, then a release with no buttons at the same
        // point, 20 ms later.
        for (const int buttons : { int (juce::ModifierKeys::leftButtonModifier), 0 })
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys (buttons),
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    time + (buttons == 0 ? 20 : 0));
        deliverPostedMessages();
    }

    juce::String focusedTitle() const
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        // Tells apart no focus at all from focus on the editor itself, which is where a click
        // leaves it; any other component is reported by its title.
        return focused == nullptr ? "(nothing)" : focused == editor.get() ? "(editor)" : focused->getTitle();
    }

    // Records the focused title after each press, so a wrong step in the order shows at its exact
    // position.
    std::vector<juce::String> titlesAfterPressing (const juce::KeyPress& key, size_t times)
    {
        std::vector<juce::String> titles;
        for (size_t i = 0; i < times; ++i)
        {
            press (key);
            titles.push_back (focusedTitle());
        }
        return titles;
    }
};

// Shift-Tab is built with character 0 so only the key code and modifier identify it.
const juce::KeyPress tab (juce::KeyPress::tabKey),
    shiftTab (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0), space (juce::KeyPress::spaceKey),
    returnKey (juce::KeyPress::returnKey), escape (juce::KeyPress::escapeKey), up (juce::KeyPress::upKey);

//==============================================================================
// One element of the accessibility tree as a screen reader meets it.
struct Node
{
    int depth;
    Role role;
    std::string title;
    std::string value; // empty when the element has no value
    // Empty for every node whose handler has no value interface.
    bool operator== (const Node& o) const
    {
        // Compares all four fields, so the tree tests fail on a wrong depth, role, title or value
        // text alike.
        return depth == o.depth && role == o.role && title == o.title && value == o.value;
    }
};

// Used only to print nodes in failure messages; any role outside this list prints as "other",
// though it still compares by its real role.
const char* roleName (Role r)
{
    const std::pair<Role, const char*> names[] = {
        { Role::slider, "slider" },
        { Role::toggleButton, "toggleButton" },
        { Role::radioButton, "radioButton" },
        { Role::group, "group" },
        { Role::button, "button" },
        { Role::progressBar, "progressBar" },
        { Role::label, "label" },
    };
    for (const auto& [role, name] : names)
        if (role == r)
            return name;
    return "other";
}

std::ostream& operator<< (std::ostream& os, const Node& n)
{
    // Indents two spaces per level of depth, so a failing comparison prints as an outline of the
    // tree.
    return os << std::string (static_cast<size_t> (2 * n.depth), ' ') << roleName (n.role) << " \"" << n.title << "\" "
              << n.value;
}

// Depth-first, each parent before its children and siblings in the handler's order; the starting
// handler itself is not recorded, so the editor's direct children sit at depth 0.
void walk (juce::AccessibilityHandler& handler, int depth, std::vector<Node>& nodes)
{
    for (auto* child : handler.getChildren())
    {
        const auto* value = child->getValueInterface();
        nodes.push_back ({ depth, child->getRole(), child->getTitle().toStdString(),
                           value != nullptr ? value->getCurrentValueAsString().toStdString() : "" });
        walk (*child, depth + 1, nodes);
    }
}

std::vector<Node> tree (Editor& e)
{
    std::vector<Node> nodes;
    walk (*e.getAccessibilityHandler(), 0, nodes);
    return nodes;
}

// Normalised parameter values shared by several tests; each side gets different values, so a
// display showing the wrong side shows up in the texts, e.g. feedback 0.4 left reads "40.0 %" and
// 0.25 right reads "25.0 %".
const Settings values { { "fDelayLeft", 0.35f },     { "fDelayRight", 0.3f },      { "fFeedbackLeft", 0.4f },
                        { "fFeedbackRight", 0.25f }, { "fPanLeft", 0.2f },         { "fPanRight", 0.8f },
                        { "fFilterFreqLeft", 0.6f }, { "fFilterFreqRight", 0.1f }, { "fFilterResLeft", 0.3f },
                        { "fFilterResRight", 0.7f }, { "fMixLeft", 0.45f },        { "fMixRight", 0.55f },
                        { "fOutputLeft", 0.75f },    { "fOutputRight", 0.25f } };

// The whole tree in one state. Only what differs between the states is a parameter: the texts
// of the delay section, the mode switches, the right-hand row (hidden in link mode) and the
// values the right-hand displays picture.
struct State
{
    std::string summary, syncOn, tripletOn, delayLeft;
    std::string stereoOn, linkOn;
    // Each entry is the value text of the node it stands for.
    std::vector<Node> rightRow; // empty while linked
    std::vector<std::string> rightDisplays; // feedback, pan, dry/wet, output
};

std::vector<Node> expectedTree (const State& s)
{
    // The fixed part in the order the tree lists it: labels and displays first, then the switches
    // and the left-hand row.
    std::vector<Node> nodes {
        { 0, Role::label, "120.00 BPM", "120.00 BPM" },
        { 0, Role::label, "Sig: 4/4", "Sig: 4/4" },
        { 0, Role::label, s.summary, s.summary },
        { 0, Role::progressBar, "Feedback loop left", "40.0 %" },
        { 0, Role::progressBar, "Pan needle left", "20.0 %" },
        { 0, Role::progressBar, "Dry/wet bar left", "45.0 %" },
        { 0, Role::progressBar, "Output speaker left", "6.0db" },
        { 0, Role::progressBar, "Feedback loop right", s.rightDisplays[0] },
        { 0, Role::progressBar, "Pan needle right", s.rightDisplays[1] },
        { 0, Role::progressBar, "Dry/wet bar right", s.rightDisplays[2] },
        { 0, Role::progressBar, "Output speaker right", s.rightDisplays[3] },
        { 0, Role::toggleButton, "Power", "On" },
        { 0, Role::group, "Input", "" },
        { 1, Role::radioButton, "Left input", "Off" },
        { 1, Role::radioButton, "Stereo input", "On" },
        { 1, Role::radioButton, "Right input", "Off" },
        { 0, Role::group, "Channel mode", "" },
        { 1, Role::radioButton, "Stereo", s.stereoOn },
        { 1, Role::radioButton, "Link", s.linkOn },
        { 1, Role::toggleButton, "Ping-pong", "Off" },
        { 0, Role::toggleButton, "Tempo sync", s.syncOn },
        { 0, Role::toggleButton, "Triplet", s.tripletOn },
        { 0, Role::toggleButton, "Dotted", "Off" },
        { 0, Role::slider, "Delay left", s.delayLeft },
        { 0, Role::slider, "Feedback left", "40.0 %" },
        { 0, Role::slider, "Pan left", "20.0 %" },
        { 0, Role::toggleButton, "Filter left", "On" },
        { 0, Role::toggleButton, "Low-pass left", "On" },
        { 0, Role::toggleButton, "High-pass left", "Off" },
        { 0, Role::slider, "Filter frequency left", "60.0 %" },
        { 0, Role::slider, "Resonance left", "30.0 %" },
        { 0, Role::slider, "Dry/wet left", "45.0 %" },
        { 0, Role::slider, "Output left", "6.0db" },
    };
    // The right-hand row comes after the left one and before About, so a linked state just leaves
    // it out.
    nodes.insert (nodes.end(), s.rightRow.begin(), s.rightRow.end());
    nodes.push_back ({ 0, Role::button, "About", "" });
    return nodes;
}

std::vector<Node> rightRow (const std::string& delay)
{
    // Values follow the right-hand settings in values, e.g. output 0.25 reads "-6.0db".
    return { { 0, Role::slider, "Delay right", delay },
             { 0, Role::slider, "Feedback right", "25.0 %" },
             { 0, Role::slider, "Pan right", "80.0 %" },
             { 0, Role::toggleButton, "Filter right", "On" },
             { 0, Role::toggleButton, "Low-pass right", "On" },
             { 0, Role::toggleButton, "High-pass right", "Off" },
             { 0, Role::slider, "Filter frequency right", "10.0 %" },
             { 0, Role::slider, "Resonance right", "70.0 %" },
             { 0, Role::slider, "Dry/wet right", "55.0 %" },
             { 0, Role::slider, "Output right", "-6.0db" } };
}

// What the right-hand displays show when not linked: the right side's own feedback, pan, dry/wet
// and output.
const std::vector<std::string> ownRightDisplays { "25.0 %", "80.0 %", "55.0 %", "-6.0db" };

using OnScreenAccessibility = OnScreen;

TEST_F (OnScreenAccessibility, TheTreeNamesEveryControlWithItsRoleAndValueText)
{
    {
        SCOPED_TRACE ("free");
        // Free delay: 0.35 on the left reads "350.0ms" and 0.3 on the right reads "300.0ms".
        EXPECT_EQ (tree (show (values)),
                   expectedTree ({ "D:Free - Free", "Off", "Off", "350.0ms", "On", "Off", rightRow ("300.0ms"),
                                   ownRightDisplays }));
    }
    {
        SCOPED_TRACE ("synced with triplet");
        // With sync and triplet on, the same delay values read as note lengths: "1/16T" left,
        // "1/32T" right.
        EXPECT_EQ (tree (show (values + Settings { { "fDelaySyncButton", 1.0f }, { "fDelayTripletButton", 1.0f } })),
                   expectedTree (
                       { "D:1/16T - 1/32T", "On", "On", "1/16T", "On", "Off", rightRow ("1/32T"), ownRightDisplays }));
    }
    {
        // The right-hand controls are hidden, and the right-hand displays picture the left side.
        SCOPED_TRACE ("linked");
        // Stereo is off and Link on, the right row is gone, and the right displays repeat the left
        // values.
        EXPECT_EQ (tree (showLinked (values)),
                   expectedTree ({ "D:Free - Free",
                                   "Off",
                                   "Off",
                                   "350.0ms",
                                   "Off",
                                   "On",
                                   {},
                                   { "40.0 %", "20.0 %", "45.0 %", "6.0db" } }));
    }
}

TEST_F (OnScreenAccessibility, KnobsSetValuesDisplaysAndSwitchesOnlyShowThem)
{
    auto& e = show (values);
    auto* knob = e.feedbackKnobLeft->getAccessibilityHandler();
    auto* display = e.feedbackLoopLeft->getAccessibilityHandler();
    auto* power = e.onButton->getAccessibilityHandler();
    ASSERT_TRUE (knob != nullptr && display != nullptr && power != nullptr);

    // Knobs report a 0 to 1 range in steps of 0.01, matching the normalised parameters.
    const auto range = knob->getValueInterface()->getRange();
    EXPECT_TRUE (range.isValid());
    EXPECT_EQ (range.getMinimumValue(), 0.0);
    EXPECT_EQ (range.getMaximumValue(), 1.0);
    EXPECT_DOUBLE_EQ (range.getInterval(), 0.01);
    // The sync knob steps by a sixth, giving seven positions from 0 to 1.
    EXPECT_DOUBLE_EQ (e.delaySyncKnobLeft->getAccessibilityHandler()->getValueInterface()->getRange().getInterval(),
                      1.0 / 6.0);

    // Neither a knob nor a display may offer press or toggle, so a screen reader treats them as
    // values rather than buttons.
    for (auto* h : { knob, display })
    {
        EXPECT_FALSE (h->getActions().contains (juce::AccessibilityActionType::press));
        EXPECT_FALSE (h->getActions().contains (juce::AccessibilityActionType::toggle));
    }
    EXPECT_FALSE (knob->getValueInterface()->isReadOnly());
    EXPECT_TRUE (display->getValueInterface()->isReadOnly());
    EXPECT_TRUE (power->getActions().contains (juce::AccessibilityActionType::press));
    EXPECT_TRUE (power->getActions().contains (juce::AccessibilityActionType::toggle));
    EXPECT_TRUE (power->getCurrentState().isCheckable());
    EXPECT_TRUE (power->getCurrentState().isChecked());

    // A screen reader's set goes through the knob's listener like any turn; a display ignores it.
    ParameterLog log (processor);
    // The set goes through the knob's listener and lands as a single parameter write.
    knob->getValueInterface()->setValue (0.62);
    // The display's value interface is read-only, so this set must leave no write in the log.
    display->getValueInterface()->setValue (0.9);
    EXPECT_EQ (log.writes, (Writes { { "fFeedbackLeft", 0.62f } }));
    // The value text follows the new value at one decimal place.
    EXPECT_EQ (knob->getValueInterface()->getCurrentValueAsString(), "62.0 %");
}

TEST_F (OnScreenAccessibility, DecorationsAndTheValueLabelsAreLeftOut)
{
    auto& e = show();
    // Each of these has no accessibility handler and so is left out of the tree walked above.
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             e.background.get(), e.linkModePanel.get(), e.delayArrowLeft.get(), e.lowPassShapeLeft.get(),
             e.highPassShapeRight.get(), e.modeLegend.get(), e.feedbackDisplay.get(), e.outputDisplayB.get(),
             e.versionBadge.get() })
        EXPECT_EQ (c->getAccessibilityHandler(), nullptr) << c->getName();
}

//==============================================================================
using OnScreenKeyboard = OnScreen;

TEST_F (OnScreenKeyboard, TabGoesLeftToRightAndTopToBottomAndSkipsHiddenControls)
{
    const std::vector<juce::String> left { "Power",
                                           "Left input",
                                           "Stereo input",
                                           "Right input",
                                           "Stereo",
                                           "Link",
                                           "Ping-pong",
                                           "Tempo sync",
                                           "Triplet",
                                           "Dotted",
                                           "Delay left",
                                           "Feedback left",
                                           "Pan left",
                                           "Filter left",
                                           "Low-pass left",
                                           "High-pass left",
                                           "Filter frequency left",
                                           "Resonance left",
                                           "Dry/wet left",
                                           "Output left" };
    const std::vector<juce::String> right {
        "Delay right",     "Feedback right",         "Pan right",       "Filter right",  "Low-pass right",
        "High-pass right", "Filter frequency right", "Resonance right", "Dry/wet right", "Output right"
    };
    for (const bool linked : { false, true })
    {
        // The whole editor is built again for each mode, so the focus starts from the same place
        // both times.
        linked ? showLinked ({}) : show();
        auto order = left;
        if (! linked)
            order.insert (order.end(), right.begin(), right.end());
        order.push_back ("About");
        // After About, Tab wraps round to the first control.
        order.push_back ("Power"); // and round again

        EXPECT_EQ (titlesAfterPressing (tab, order.size()), order) << (linked ? "linked" : "stereo");

        // Backwards from the first control wraps to the last.
        std::vector<juce::String> backwards (order.rbegin() + 1, order.rend());
        backwards.push_back ("About");
        EXPECT_EQ (titlesAfterPressing (shiftTab, backwards.size()), backwards);
        editor.reset();
    }
}

// The ring shows where Tab put the focus, and goes as soon as the focus moves otherwise (a
// click grabs it directly).
TEST_F (OnScreenKeyboard, TheFocusRingFollowsTheTabKeyOnly)
{
    auto& e = show();
    EXPECT_FALSE (e.focusRing->isVisible());
    // The ring is the last child, so it is drawn above every control it surrounds.
    EXPECT_EQ (e.getChildren().getLast(), e.focusRing.get());

    // The first Tab reaches Power and the second Left input.
    press (tab);
    press (tab);
    ASSERT_EQ (focusedTitle(), "Left input");
    EXPECT_TRUE (e.focusRing->isVisible());
    // The button's bounds are in the input group's space and are converted to the editor's, then
    // widened by 2 pixels on each side.
    EXPECT_EQ (e.focusRing->getBounds(),
               e.getLocalArea (e.inputGroup.get(), e.leftSelButton->getBounds()).expanded (2));
    EXPECT_EQ (e.focusRing->getAccessibilityHandler(), nullptr);

    // Keys that keep the focus keep the ring.
    e.panKnobLeft->grabKeyboardFocus();
    press (tab);
    ASSERT_EQ (focusedTitle(), "Filter left");
    press (space);
    EXPECT_TRUE (e.focusRing->isVisible());

    e.panKnobLeft->grabKeyboardFocus();
    // The ring hides only once posted messages have run, so they are drained before checking.
    deliverPostedMessages();
    EXPECT_FALSE (e.focusRing->isVisible());
}

// Space, Return and a screen reader's press each make the click a mouse makes: the same writes
// in the same order, in every mode.
TEST_F (OnScreenKeyboard, EverySwitchWritesAsAClickDoes)
{
    using ButtonMember = std::function<juce::Button*(Editor&)>;
    // Turns a pointer to a member holding a button into a function that reads the raw button from
    // any editor, so each way below can open a fresh editor and find the same switch.
    const auto member = [] (auto m) -> ButtonMember { return [m] (Editor& e) { return (e.*m).get(); }; };
    const ButtonMember switches[] = {
        member (&Editor::onButton),           member (&Editor::leftSelButton),    member (&Editor::rightSelButton),
        member (&Editor::stereoSelButton),    member (&Editor::stereoModeButton), member (&Editor::linkModeButton),
        member (&Editor::pingPongModeButton), member (&Editor::delaySyncButton),  member (&Editor::delayTripletButton),
        member (&Editor::delayDotButton),     member (&Editor::filterOnButton),   member (&Editor::filterLPButton),
        member (&Editor::filterHPButton),     member (&Editor::filterOnButtonB),  member (&Editor::filterLPButtonB),
        member (&Editor::filterHPButtonB),
    };
    const std::pair<const char*, Settings> states[] = {
        { "stereo", values + Settings { { "fDelayDotButton", 1.0f }, { "fFilterHPButton", 1.0f } } },
        { "linked",
          values
              + Settings { { "fStereoModeButton", 0.0f }, { "fLinkModeButton", 1.0f }, { "fDelaySyncButton", 1.0f } } },
    };
    enum class Way
    {
        byMouse,
        bySpace,
        byReturn,
        byScreenReader
    };

    // Opens a fresh editor for each switch and way, so the writes of one try never change the
    // state the next one starts from.
    const auto writesOf = [this] (const Settings& settings, const ButtonMember& get, Way way)
    {
        auto& e = show (settings);
        auto* b = get (e);
        // Hidden switches, e.g. the right-hand ones in link mode, give no result instead of a
        // comparison.
        if (! b->isVisible())
            return std::optional<Writes>();
        // Focus is given before the log starts, so only the click or key itself is recorded.
        b->grabKeyboardFocus();
        ParameterLog log (processor);
        switch (way)
        {
            case Way::byMouse:
                click (*b);
                break;
            case Way::bySpace:
                press (space);
                break;
            case Way::byReturn:
                press (returnKey);
                break;
            case Way::byScreenReader:
                b->getAccessibilityHandler()->getActions().invoke (juce::AccessibilityActionType::press);
                deliverPostedMessages();
                break;
        }
        // The writes are copied out before the editor is destroyed.
        auto writes = log.writes;
        editor.reset();
        return std::optional<Writes> (writes);
    };

    for (const auto& [name, settings] : states)
        for (size_t i = 0; i < std::size (switches); ++i)
        {
            const auto byMouse = writesOf (settings, switches[i], Way::byMouse);
            if (! byMouse.has_value())
                continue; // hidden in link mode
            SCOPED_TRACE (std::string (name) + ", switch " + std::to_string (i));
            // A switch whose click writes nothing would make every other way pass trivially.
            ASSERT_FALSE (byMouse->empty());
            for (const auto way : { Way::bySpace, Way::byReturn, Way::byScreenReader })
                EXPECT_EQ (writesOf (settings, switches[i], way), byMouse) << static_cast<int> (way);
        }
}

TEST_F (OnScreenKeyboard, ArrowsOnTheFocusedKnobWriteBothSidesWhileLinked)
{
    show (values + Settings { { "fStereoModeButton", 0.0f }, { "fLinkModeButton", 1.0f } });
    editor->resonanceKnobLeft->grabKeyboardFocus();
    ParameterLog log (processor);
    press (up);
    // One up-arrow step is 0.01 above 0.3, written to the left and, through the link, to the
    // right.
    EXPECT_EQ (log.writes, (Writes { { "fFilterResLeft", 0.31f }, { "fFilterResRight", 0.31f } }));
}

TEST_F (OnScreenKeyboard, TheAboutPanelOpensAndClosesFromTheKeyboard)
{
    auto& e = show();
    e.infoButton->grabKeyboardFocus();

    // Space opens the panel and moves the focus to its close control.
    press (space);
    EXPECT_TRUE (e.aboutPanel->isShowing());
    EXPECT_TRUE (e.versionBadge->isShowing());
    EXPECT_EQ (focusedTitle(), "Close about");

    // Escape closes it and puts the focus back on the About button.
    press (escape);
    EXPECT_FALSE (e.aboutPanel->isVisible());
    EXPECT_FALSE (e.versionBadge->isVisible());
    EXPECT_EQ (focusedTitle(), "About");

    // Return opens it too, and Space on the open panel closes it, as a click on it does.
    press (returnKey);
    EXPECT_TRUE (e.aboutPanel->isShowing());
    press (space);
    EXPECT_FALSE (e.aboutPanel->isVisible());

    // Escape with the panel closed is left to the host.
    EXPECT_FALSE (e.keyPressed (escape));
}

// A click works a control without giving it the keyboard focus: Space, Return and the arrows
// pressed next are left to the host (Space is its transport), even where Tab had put the focus on
// a control before. Tab then Space still works the switch.
TEST_F (OnScreenKeyboard, AClickLeavesTheKeysToTheHost)
{
    auto& e = show();
    press (tab);
    ASSERT_EQ (focusedTitle(), "Power");
    ParameterLog log (processor);
    clickThroughTheWindow (*e.delaySyncButton);
    EXPECT_EQ (log.writes, (Writes { { "fDelaySyncButton", 1.0f } })) << "the click works the switch";
    EXPECT_EQ (focusedTitle(), "(editor)");
    EXPECT_FALSE (e.focusRing->isVisible());
    clickThroughTheWindow (*e.feedbackKnobLeft);
    EXPECT_EQ (focusedTitle(), "(editor)");
    const auto clicked = log.writes;
    for (const auto& key : { space, returnKey, up })
        EXPECT_FALSE (e.getPeer()->handleKeyPress (key)) << key.getTextDescription();
    EXPECT_EQ (log.writes, clicked) << "a key wrote";

    // At most 80 presses, so a broken order fails the check below instead of tabbing forever.
    for (int i = 0; i < 80 && focusedTitle() != "Tempo sync"; ++i)
        press (tab);
    press (space);
    ASSERT_EQ (log.writes.size(), clicked.size() + 1);
    // The earlier click set sync to 1; Space on it now sets it back to 0.
    EXPECT_EQ (log.writes.back(), (Writes::value_type { "fDelaySyncButton", 0.0f }));
}

TEST_F (OnScreenKeyboard, SpaceAndEscapeWriteNothingWhereTheyMeanNothing)
{
    auto& e = show();
    e.feedbackKnobLeft->grabKeyboardFocus();
    ParameterLog log (processor);
    // Space and Escape on a focused knob must change no parameter and leave the focus where it
    // was.
    press (space);
    press (escape);
    EXPECT_TRUE (log.writes.empty());
    EXPECT_EQ (focusedTitle(), "Feedback left");
}
} // namespace
