// The twelve two-state switches: construction, the off and on pictures (never hover or press),
// the flip on a click that only 0.0 turns on, and setButtonValue, which tells nobody.
#include "ControlTestSupport.h"

#include "controls/qGUIDelayDotted.h"
#include "controls/qGUIDelayFilterHP.h"
#include "controls/qGUIDelayFilterLP.h"
#include "controls/qGUIDelayFilterPower.h"
#include "controls/qGUIDelayInputSelect.h"
#include "controls/qGUIDelayInputStereoSelectZT.h"
#include "controls/qGUIDelayLinkMode.h"
#include "controls/qGUIDelayPingPongMode.h"
#include "controls/qGUIDelayPower.h"
#include "controls/qGUIDelayStereoMode.h"
#include "controls/qGUIDelaySync.h"
#include "controls/qGUIDelayTriplet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace A = qv::assets;
namespace T = qv::test;
using qv::controls::ImageToggle;

namespace
{
struct Switch
{
    std::unique_ptr<juce::Button> button;
    ImageToggle* toggle = nullptr;
};

// The ImageToggle pointer is taken before the move, because the local unique_ptr is empty
// afterwards. Control must derive from both juce::Button and ImageToggle for the two conversions
// to compile.
template <class Control> Switch make()
{
    auto control = std::make_unique<Control>();
    ImageToggle* toggle = control.get();
    return { std::move (control), toggle };
}

// One row of the table: the name shown in failure messages, the factory, the asset whose two-frame
// strip the control should draw from, and the control's expected logical size. The height is also
// the height of one frame.
struct SwitchCase
{
    const char* name;
    Switch (*make)();
    A::Index asset;
    int width, height;
};

// Without this, gtest would print a failing parameter as raw bytes; with it, only the case name
// appears.
void PrintTo (const SwitchCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each width and height is the control's size in logical pixels, and the single-density strip is
// expected to be width by twice height. For Power, that is a 44 x 38 strip of two 44 x 19 frames.
const SwitchCase switchCases[] = {
    { "Power", make<qGUIDelayPower>, A::powerButton, 44, 19 },
    { "InputSelect", make<qGUIDelayInputSelect>, A::inputBracket, 22, 19 },
    { "InputStereoSelectZT", make<qGUIDelayInputStereoSelectZT>, A::stereoInputBox, 10, 10 },
    { "StereoMode", make<qGUIDelayStereoMode>, A::stereoButton, 56, 11 },
    { "LinkMode", make<qGUIDelayLinkMode>, A::linkButton, 56, 11 },
    { "PingPongMode", make<qGUIDelayPingPongMode>, A::pingPongButton, 56, 11 },
    { "Sync", make<qGUIDelaySync>, A::syncButton, 20, 11 },
    { "Triplet", make<qGUIDelayTriplet>, A::tripletButton, 8, 8 },
    { "Dotted", make<qGUIDelayDotted>, A::dottedButton, 8, 8 },
    { "FilterLP", make<qGUIDelayFilterLP>, A::filterLpButton, 14, 11 },
    { "FilterHP", make<qGUIDelayFilterHP>, A::filterHpButton, 14, 11 },
    { "FilterPower", make<qGUIDelayFilterPower>, A::filterOnButton, 14, 11 },
};

// Frame 1 is on and frame 0 is off. The frame height is multiplied by A::scaleOf (density), so the
// same logical height cuts the right rows out of the 1x or the 2x strip.
juce::Image expectedState (const SwitchCase& c, bool on, A::Density density = A::Density::single)
{
    return T::expectedPicture (T::frameOf (A::load (c.asset, density), on ? 1 : 0, A::scaleOf (density) * c.height), 1);
}

// Stateless fixture; each TEST_P runs once per entry in switchCases.
class EverySwitch : public ::testing::TestWithParam<SwitchCase>
{
};

TEST_P (EverySwitch, StartsOffWithNothingOfTheFrameworkConfigured)
{
    const auto& c = GetParam();
    auto s = c.make();
    auto& button = *s.button;

    EXPECT_EQ (button.getWidth(), c.width);
    EXPECT_EQ (button.getHeight(), c.height);
    // The control leaves both the component name and the button text empty; a tooltip or
    // accessibility change that sets them must update this line.
    EXPECT_TRUE (button.getName().isEmpty());
    EXPECT_TRUE (button.getButtonText().isEmpty());
    EXPECT_EQ (s.toggle->value, 0.0);
    EXPECT_FALSE (button.getToggleState());
    // juce's own click toggling is off, so the flip tested in ClickFlipsOnlyZeroToOne comes from
    // the control's own handling, not from the framework.
    EXPECT_FALSE (button.getClickingTogglesState());
    // Radio group 0 means no group, so turning one switch on never turns another off through juce.
    EXPECT_EQ (button.getRadioGroupId(), 0);

    // Both images are the asset's one cached decoding, a strip of two frames.
    EXPECT_EQ (s.toggle->offImage.getPixelData(), A::load (c.asset).getPixelData());
    // On and off share one pixel buffer, so the control picks a frame from a single strip instead
    // of holding two decoded images.
    EXPECT_EQ (s.toggle->onImage.getPixelData(), s.toggle->offImage.getPixelData());
    EXPECT_EQ (s.toggle->offImage.getWidth(), c.width);
    EXPECT_EQ (s.toggle->offImage.getHeight(), 2 * c.height);
}

// The picture follows the toggle state alone: exactly 1.0 is on, hover and press change nothing.
TEST_P (EverySwitch, ShowsTheFrameOfItsStateWhateverTheMouseDoes)
{
    const auto& c = GetParam();
    auto s = c.make();
    auto& button = *s.button;

    // Each row is a stored value and whether it should count as on. The rows 0.5, 0.999 and 2.0
    // show that near-1 and above-1 values still show off.
    struct Row
    {
        double value;
        bool on;
    };
    for (const auto& row :
         { Row { 0.0, false }, Row { 1.0, true }, Row { 0.5, false }, Row { 0.999, false }, Row { 2.0, false } })
    {
        s.toggle->setButtonValue (row.value);
        // The value is stored as given, even when it is neither 0 nor 1.
        EXPECT_EQ (s.toggle->value, row.value);
        EXPECT_EQ (button.getToggleState(), row.on) << "value " << row.value;

        // All three mouse states must render the same frame, which is the frame of the value
        // alone.
        for (const auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
        {
            button.setState (state);
            EXPECT_EQ (T::differingPixels (T::render (button), expectedState (c, row.on)), 0)
                << "value " << row.value << ", button state " << static_cast<int> (state);
        }
        // Back to normal, so the next row does not start in the pressed state.
        button.setState (juce::Button::buttonNormal);
    }
}

// A click turns 0.0 on and anything else off; the listener already sees the new value.
// With two physical pixels per logical one, each state is its frame of the 2x strip, pixel for
// pixel; scale 1 still gets the 1x frame.
TEST_P (EverySwitch, ShowsTheFrameOfItsStateFromTheDoubleSizeStripAtScaleTwo)
{
    const auto& c = GetParam();
    auto s = c.make();

    // Going off, on, off shows that returning to off redraws the off frame at both scales, not
    // only the first time.
    for (const bool on : { false, true, false })
    {
        s.toggle->setButtonValue (on ? 1.0 : 0.0);
        EXPECT_EQ (T::differingPixels (T::renderAtScale (*s.button, 2.0f), expectedState (c, on, A::Density::twice)), 0)
            << (on ? "on" : "off");
        // Right after the 2x render, a scale-1 render must still use the 1x strip, so the artwork
        // is chosen per render, not fixed by the first one.
        EXPECT_EQ (T::differingPixels (T::render (*s.button), expectedState (c, on)), 0)
            << (on ? "on" : "off") << ", at scale 1 again";
    }
}

TEST_P (EverySwitch, ClickFlipsOnlyZeroToOne)
{
    const auto& c = GetParam();
    auto s = c.make();
    auto& button = *s.button;

    // The listener records the value and toggle state during buttonClicked, proving both are
    // already updated when listeners run.
    struct Watcher : juce::Button::Listener
    {
        const ImageToggle* toggle = nullptr;
        int clicks = 0;
        // It starts at -1, which no row expects, so a click that never reaches the listener cannot
        // pass.
        double valueSeen = -1.0;
        bool stateSeen = false;
        void buttonClicked (juce::Button* b) override
        {
            ++clicks;
            valueSeen = toggle->value;
            stateSeen = b->getToggleState();
        }
    } watcher;
    watcher.toggle = s.toggle;
    button.addListener (&watcher);

    struct Row
    {
        double before, after;
    };
    // -0.0 compares equal to 0.0 and turns on. NaN compares unequal to everything, so it turns off
    // like any other non-zero value.
    const Row rows[] = {
        { 0.0, 1.0 },
        { 1.0, 0.0 },
        { 0.5, 0.0 },
        { -0.0, 1.0 },
        { 2.0, 0.0 },
        { -1.0, 0.0 },
        { std::numeric_limits<double>::quiet_NaN(), 0.0 },
    };
    for (const auto& row : rows)
    {
        s.toggle->setButtonValue (row.before);
        const int clicksBefore = watcher.clicks;

        // Each click must notify exactly once, whatever the starting value.
        T::click (button);

        EXPECT_EQ (watcher.clicks, clicksBefore + 1) << "from " << row.before;
        EXPECT_EQ (s.toggle->value, row.after) << "from " << row.before;
        EXPECT_EQ (watcher.valueSeen, row.after) << "from " << row.before;
        EXPECT_EQ (watcher.stateSeen, row.after == 1.0) << "from " << row.before;
        EXPECT_EQ (T::differingPixels (T::render (button), expectedState (c, row.after == 1.0)), 0)
            << "from " << row.before;
    }

    // And a second click from the start returns it: off, on, off.
    s.toggle->setButtonValue (0.0);
    // From 0.0, the first click goes to 1.0 and the second back to 0.0.
    T::click (button);
    T::click (button);
    EXPECT_EQ (s.toggle->value, 0.0);
    EXPECT_FALSE (button.getToggleState());

    // The watcher is destroyed before the button, so it is removed first; otherwise the button
    // would keep a pointer to a dead listener.
    button.removeListener (&watcher);
}

TEST_P (EverySwitch, SetButtonValueNeverNotifies)
{
    auto s = GetParam().make();
    auto& button = *s.button;
    T::ButtonEvents events;
    button.addListener (&events);
    int onClickCalls = 0;
    button.onClick = [&onClickCalls] { ++onClickCalls; };

    // The sequence repeats 1.0 and moves from 0.0 to 0.5, which is still off. Neither a repeat,
    // nor a value change without a state change, nor a real on/off change may emit anything.
    for (const double v : { 1.0, 0.0, 0.5, 1.0, 1.0, 0.0 })
        s.toggle->setButtonValue (v);

    EXPECT_EQ (events.clicks, 0);
    EXPECT_EQ (events.stateChanges, 0);
    EXPECT_EQ (onClickCalls, 0);
    button.removeListener (&events);
}

// Test names come from the case names, which use only letters, as gtest requires.
INSTANTIATE_TEST_SUITE_P (Switches, EverySwitch, ::testing::ValuesIn (switchCases),
                          [] (const ::testing::TestParamInfo<SwitchCase>& p) { return std::string (p.param.name); });
} // namespace
