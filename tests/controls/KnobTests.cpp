// The ten image-strip sliders: construction, the frame that follows setKnobValue, clamping,
// what they paint (once or twice), the knob drag and the displays that ignore drags.
#include "ControlTestSupport.h"

#include "controls/qGUIDelay3WayModeKnobZT.h"
#include "controls/qGUIDelayFeedbackGuiZTL.h"
#include "controls/qGUIDelayFeedbackGuiZTR.h"
#include "controls/qGUIDelayKnobZT2.h"
#include "controls/qGUIDelayKnobZT7ZT.h"
#include "controls/qGUIDelayOutputZT.h"
#include "controls/qGUIDelayWetDryZTL.h"
#include "controls/qGUIDelayWetDryZTR.h"
#include "controls/qGUIbalanceknob2LZT.h"
#include "controls/qGUIbalanceknob2RZT.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace A = qv::assets;
namespace T = qv::test;
using qv::controls::ImageStripKnob;

namespace
{
struct StripControl
{
    std::unique_ptr<juce::Slider> slider;
    ImageStripKnob* knob = nullptr;
};

template <class Control> StripControl make()
{
    auto control = std::make_unique<Control>();
    ImageStripKnob* knob = control.get();
    return { std::move (control), knob };
}

// The classes as described, with literal numbers: nothing here is read from the code.
struct StripCase
{
    const char* name;
    StripControl (*make)();
    A::Index asset;
    int width, height, lastFrame;
    const char* componentName;
    int passes; // draws of the strip per paint
    bool overWhite; // fills its bounds with opaque white first
    bool turns; // a knob the user turns; otherwise a display
};

void PrintTo (const StripCase& c, std::ostream* os)
{
    *os << c.name;
}

const StripCase stripCases[] = {
    { "KnobZT2", make<qGUIDelayKnobZT2>, A::rotaryKnob, 32, 31, 63, "kk", 1, false, true },
    { "KnobZT7ZT", make<qGUIDelayKnobZT7ZT>, A::noteSelectorKnob, 32, 31, 6, "kk", 2, false, true },
    { "Balance2LZT", make<qGUIbalanceknob2LZT>, A::panNeedleLeft, 70, 37, 63, "kk", 2, false, false },
    { "Balance2RZT", make<qGUIbalanceknob2RZT>, A::panNeedleRight, 70, 37, 64, "kk", 2, false, false },
    { "FeedbackGuiZTL", make<qGUIDelayFeedbackGuiZTL>, A::feedbackLoopLeft, 60, 60, 63, "", 1, false, false },
    { "FeedbackGuiZTR", make<qGUIDelayFeedbackGuiZTR>, A::feedbackLoopRight, 60, 60, 63, "kk", 1, false, false },
    { "OutputZT", make<qGUIDelayOutputZT>, A::outputSpeaker, 60, 61, 51, "kk", 2, false, false },
    { "WetDryZTL", make<qGUIDelayWetDryZTL>, A::wetDryBarLeft, 60, 60, 63, "kk", 2, false, false },
    { "WetDryZTR", make<qGUIDelayWetDryZTR>, A::wetDryBarRight, 60, 60, 63, "kk", 2, false, false },
    { "ModeKnobZT", make<qGUIDelay3WayModeKnobZT>, A::modeLegend, 58, 19, 2, "kk", 2, true, false },
};

const StripCase& caseOf (const char* name)
{
    for (const auto& c : stripCases)
        if (std::string (c.name) == name)
            return c;
    throw std::invalid_argument (name);
}

juce::Image expectedFrame (const StripCase& c, int frame, int passes, A::Density density = A::Density::single)
{
    const int scale = A::scaleOf (density);
    return T::expectedPicture (T::frameOf (A::load (c.asset, density), frame, scale * c.height), passes, c.overWhite);
}

class EveryStripControl : public ::testing::TestWithParam<StripCase>
{
};

TEST_P (EveryStripControl, StartsAsDescribed)
{
    const auto& c = GetParam();
    auto control = c.make();
    auto& slider = *control.slider;
    auto& knob = *control.knob;

    EXPECT_EQ (slider.getWidth(), c.width);
    EXPECT_EQ (slider.getHeight(), c.height);
    EXPECT_EQ (slider.getName(), juce::String (c.componentName));
    EXPECT_EQ (knob.frameOffset, 0);
    EXPECT_EQ (knob.lastFrame, c.lastFrame);
    EXPECT_EQ (knob.frameHeight, c.height);
    EXPECT_EQ (knob.minimum, 0.0);
    EXPECT_EQ (knob.maximum, 1.0);
    EXPECT_EQ (knob.interval, 0.0001);
    EXPECT_EQ (knob.value, 0.0);
    EXPECT_EQ (knob.halfSweepDegrees, 128.0);
    EXPECT_EQ (knob.strip.getWidth(), c.width);
    EXPECT_EQ (knob.strip.getHeight(), (c.lastFrame + 1) * c.height);
    EXPECT_EQ (knob.strip.getPixelData(), A::load (c.asset).getPixelData()) << "not the cached image of its asset";

    // Only the knobs configure the framework slider; the displays keep its defaults.
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::TextBoxLeft);
    if (c.turns)
    {
        EXPECT_EQ (slider.getSliderStyle(), juce::Slider::Rotary);
        EXPECT_EQ (slider.getMinimum(), 0.0);
        EXPECT_EQ (slider.getMaximum(), 1.0);
        EXPECT_EQ (slider.getInterval(), 0.0001);
    }
    else
    {
        EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearHorizontal);
        EXPECT_EQ (slider.getMaximum(), 10.0);
    }
}

TEST_P (EveryStripControl, NeverLaysOutTheFrameworkTextBox)
{
    auto control = GetParam().make();
    auto& slider = *control.slider;

    const auto textBoxIsEmpty = [&slider]
    { return slider.getNumChildComponents() == 1 && slider.getChildComponent (0)->getBounds().isEmpty(); };

    EXPECT_TRUE (textBoxIsEmpty());
    slider.setBounds (10, 20, 200, 100);
    EXPECT_TRUE (textBoxIsEmpty()) << "after a resize by the owner";
    slider.sendLookAndFeelChange();
    EXPECT_TRUE (textBoxIsEmpty()) << "after a look-and-feel change rebuilt it";
}

// Every class draws its strip as often as described: the rendering matches that many draws of
// the frame and, where the frame has semi-transparent pixels, not the other number.
TEST_P (EveryStripControl, PaintsItsFrameAsOftenAsDescribed)
{
    const auto& c = GetParam();
    auto control = c.make();
    int framesWithSemiTransparentPixels = 0;

    for (const double x : { 0.0, 0.5, 1.0 })
    {
        control.knob->setKnobValue (x);
        const int frame = static_cast<int> (x * c.lastFrame);
        const auto painted = T::render (*control.slider);
        const int otherPasses = 3 - c.passes;

        EXPECT_EQ (T::differingPixels (painted, expectedFrame (c, frame, c.passes)), 0) << "value " << x;
        if (T::differingPixels (expectedFrame (c, frame, 1), expectedFrame (c, frame, 2)) > 0)
        {
            ++framesWithSemiTransparentPixels;
            EXPECT_GT (T::differingPixels (painted, expectedFrame (c, frame, otherPasses)), 0) << "value " << x;
        }
    }

    // Otherwise the pass count would have gone unchecked.
    if (! A::catalog[c.asset].opaque)
        EXPECT_GT (framesWithSemiTransparentPixels, 0);
}

// With two physical pixels per logical one, every class draws its frame from the 2x strip, pixel
// for pixel and as often as at 1x; each paint chooses again, so scale 1 gets the 1x frame back.
TEST_P (EveryStripControl, PaintsItsFrameFromTheDoubleSizeStripAtScaleTwo)
{
    const auto& c = GetParam();
    auto control = c.make();

    for (const double x : { 0.0, 0.5, 1.0 })
    {
        control.knob->setKnobValue (x);
        const int frame = static_cast<int> (x * c.lastFrame);

        EXPECT_EQ (T::differingPixels (T::renderAtScale (*control.slider, 2.0f),
                                       expectedFrame (c, frame, c.passes, A::Density::twice)),
                   0)
            << "value " << x;
        EXPECT_EQ (T::differingPixels (T::render (*control.slider), expectedFrame (c, frame, c.passes)), 0)
            << "value " << x << ", at scale 1 again";
    }
}

TEST_P (EveryStripControl, ClampsItsValueAndHandsTheFrameworkSliderTheUnclampedOne)
{
    const auto& c = GetParam();
    auto control = c.make();
    auto& slider = *control.slider;
    auto& knob = *control.knob;
    T::SliderEvents events;
    slider.addListener (&events);

    // Wide enough that the framework slider keeps what it is given.
    slider.setRange (-2.0, 2.0, 0.0);

    struct Row
    {
        double x, value;
        int frame;
    };
    for (const auto& row :
         { Row { -0.5, 0.0, 0 }, Row { 1.5, 1.0, c.lastFrame }, Row { 0.0, 0.0, 0 }, Row { 1.0, 1.0, c.lastFrame } })
    {
        knob.setKnobValue (row.x);
        EXPECT_EQ (knob.value, row.value) << "x " << row.x;
        EXPECT_EQ (knob.frameOffset, -row.frame * c.height) << "x " << row.x;
        EXPECT_EQ (slider.getValue(), row.x) << "x " << row.x;
    }

    // A NaN must not leave the range or make the frame index undefined.
    knob.setKnobValue (std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (knob.value, 0.0);
    EXPECT_EQ (knob.frameOffset, 0);

    EXPECT_EQ (events.changes, 0) << "setKnobValue notified the slider's listeners";
    slider.removeListener (&events);
}

INSTANTIATE_TEST_SUITE_P (StripControls, EveryStripControl, ::testing::ValuesIn (stripCases),
                          [] (const ::testing::TestParamInfo<StripCase>& p) { return std::string (p.param.name); });

// ------------------------------------------------------------------------------------------
// The eight displays

std::vector<StripCase> displayCases()
{
    std::vector<StripCase> out;
    for (const auto& c : stripCases)
        if (! c.turns)
            out.push_back (c);
    return out;
}

class EveryDisplay : public ::testing::TestWithParam<StripCase>
{
};

// Pressing, dragging and releasing on a display leaves its value and its picture alone.
TEST_P (EveryDisplay, IgnoresDrags)
{
    const auto& c = GetParam();
    auto control = c.make();
    control.knob->setKnobValue (0.3);
    const auto before = T::render (*control.slider);
    const int offsetBefore = control.knob->frameOffset;

    const juce::Point<int> corners[] = {
        { 0, 0 }, { c.width - 1, 0 }, { 0, c.height - 1 }, { c.width - 1, c.height - 1 }
    };
    for (const auto to : corners)
        T::dragFromTo (*control.slider, { c.width / 2, c.height / 2 }, to);

    EXPECT_EQ (control.knob->value, 0.3);
    EXPECT_EQ (control.knob->frameOffset, offsetBefore);
    EXPECT_EQ (T::differingPixels (T::render (*control.slider), before), 0);
}

INSTANTIATE_TEST_SUITE_P (Displays, EveryDisplay, ::testing::ValuesIn (displayCases()),
                          [] (const ::testing::TestParamInfo<StripCase>& p) { return std::string (p.param.name); });

// ------------------------------------------------------------------------------------------
// Frame picking: truncation, the last frame only at the maximum, strips of odd lengths

struct FrameCase
{
    const char* control;
    double x;
    int frame;
};

void PrintTo (const FrameCase& c, std::ostream* os)
{
    *os << c.control << " at " << c.x;
}

class FramePicking : public ::testing::TestWithParam<FrameCase>
{
};

TEST_P (FramePicking, ShowsTheTruncatedFrame)
{
    const auto& row = GetParam();
    const auto& c = caseOf (row.control);
    auto control = c.make();

    control.knob->setKnobValue (row.x);

    EXPECT_EQ (control.knob->value, row.x);
    EXPECT_EQ (control.knob->frameOffset, -row.frame * c.height);
    EXPECT_EQ (T::differingPixels (T::render (*control.slider), expectedFrame (c, row.frame, c.passes)), 0);
}

const FrameCase frameCases[] = {
    { "KnobZT2", 1.0, 63 },        { "KnobZT2", 0.999, 62 },      { "KnobZT2", 0.5, 31 },
    { "Balance2RZT", 1.0, 64 },    { "Balance2RZT", 0.999, 63 },  { "Balance2LZT", 1.0, 63 },
    { "OutputZT", 1.0, 51 },       { "ModeKnobZT", 0.0, 0 },      { "ModeKnobZT", 0.49, 0 },
    { "ModeKnobZT", 0.5, 1 },      { "ModeKnobZT", 1.0, 2 },      { "KnobZT7ZT", 0.0, 0 },
    { "KnobZT7ZT", 1.0 / 6.0, 1 }, { "KnobZT7ZT", 2.0 / 6.0, 2 }, { "KnobZT7ZT", 3.0 / 6.0, 3 },
    { "KnobZT7ZT", 4.0 / 6.0, 4 }, { "KnobZT7ZT", 5.0 / 6.0, 5 }, { "KnobZT7ZT", 0.999, 5 },
    { "KnobZT7ZT", 1.0, 6 },
};

INSTANTIATE_TEST_SUITE_P (Frames, FramePicking, ::testing::ValuesIn (frameCases),
                          [] (const ::testing::TestParamInfo<FrameCase>& p)
                          { return std::string (p.param.control) + "_" + std::to_string (p.index); });

// ------------------------------------------------------------------------------------------
// The knob drag

struct DragCase
{
    int x, y;
    double value; // as described, to four decimals
    int frame; // of the 64-frame knob
    int selectorFrame; // of the seven-position knob
};

void PrintTo (const DragCase& c, std::ostream* os)
{
    *os << "(" << c.x << ", " << c.y << ")";
}

class KnobDrag : public ::testing::TestWithParam<DragCase>
{
};

TEST_P (KnobDrag, TurnsBothKnobsToTheAngleOfTheMouse)
{
    const auto& row = GetParam();

    for (const char* name : { "KnobZT2", "KnobZT7ZT" })
    {
        const auto& c = caseOf (name);
        auto control = c.make();

        T::dragFromTo (*control.slider, { 16, 15 }, { row.x, row.y });

        EXPECT_NEAR (control.knob->value, row.value, 0.00005) << name;
        EXPECT_NEAR (control.slider->getValue(), row.value, 0.00005) << name << ": the framework slider follows";
        const int frame = c.lastFrame == 63 ? row.frame : row.selectorFrame;
        EXPECT_EQ (control.knob->frameOffset, -frame * c.height) << name;
    }
}

const DragCase dragCases[] = {
    { 0, 0, 0.3242, 20, 1 }, // top-left corner
    { 31, 0, 0.6758, 42, 4 }, // top-right corner
    { 15, 0, 0.4928, 31, 2 }, // just left of the top
    { 16, 0, 0.5072, 31, 3 }, // just right of the top
    { 0, 16, 0.1412, 8, 0 }, // left edge, just below the centre
    { 31, 15, 0.8443, 53, 5 }, // right edge, just above the centre
    { 0, 31, 0.0, 0, 0 }, // bottom-left corner: in the left dead zone
    { 15, 31, 0.0, 0, 0 },     { 16, 31, 1.0, 63, 6 }, // just right of straight down: the right dead zone
    { 31, 31, 1.0, 63, 6 },
};

INSTANTIATE_TEST_SUITE_P (Positions, KnobDrag, ::testing::ValuesIn (dragCases),
                          [] (const ::testing::TestParamInfo<DragCase>& p)
                          { return "x" + std::to_string (p.param.x) + "_y" + std::to_string (p.param.y); });

// The framework's own drag handling runs first and notifies the listeners, who therefore see
// the value of the previous drag event: the editor's parameter trails the knob by one event.
TEST (KnobDragOrder, ListenersSeeTheValueOfThePreviousDragEvent)
{
    qGUIDelayKnobZT2 knob;

    struct Watcher : juce::Slider::Listener
    {
        const qGUIDelayKnobZT2* knob = nullptr;
        std::vector<double> seen;
        void sliderValueChanged (juce::Slider*) override { seen.push_back (knob->value); }
    } watcher;
    watcher.knob = &knob;
    knob.addListener (&watcher);

    const juce::Point<int> downAt { 16, 15 };
    knob.mouseDown (T::mouseEventAt (knob, downAt, downAt, false));

    std::vector<double> valueBeforeEvent;
    std::size_t callsBefore = watcher.seen.size();
    int eventsThatNotified = 0;
    for (const juce::Point<int> to : { juce::Point<int> { 31, 15 }, { 31, 0 }, { 16, 0 }, { 0, 0 }, { 0, 16 } })
    {
        const double before = knob.value;
        knob.mouseDrag (T::mouseEventAt (knob, to, downAt, true));
        for (auto i = callsBefore; i < watcher.seen.size(); ++i)
            EXPECT_EQ (watcher.seen[i], before) << "drag to " << to.toString();
        eventsThatNotified += watcher.seen.size() > callsBefore ? 1 : 0;
        callsBefore = watcher.seen.size();
        EXPECT_NE (knob.value, before) << "drag to " << to.toString();
    }
    EXPECT_GE (eventsThatNotified, 2);

    knob.removeListener (&watcher);
}

// Pressing, the wheel and double-clicks stay the framework slider's: they may move its value
// and notify, but never the knob's own value or the drawn frame.
TEST (KnobDragOrder, FrameworkHandlingLeavesTheOwnValueAlone)
{
    qGUIDelayKnobZT2 knob;
    knob.setKnobValue (0.25);
    T::SliderEvents events;
    knob.addListener (&events);

    const juce::Point<int> at { 30, 2 };
    knob.mouseDown (T::mouseEventAt (knob, at, at, false));
    knob.mouseUp (T::mouseEventAt (knob, at, at, false));
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;
    knob.mouseWheelMove (T::mouseEventAt (knob, at, at, false), wheel);
    knob.mouseDoubleClick (T::mouseEventAt (knob, at, at, false));

    EXPECT_GT (events.changes, 0) << "the framework slider did not react at all";
    EXPECT_NE (knob.getValue(), 0.25);
    EXPECT_EQ (knob.value, 0.25);
    EXPECT_EQ (knob.frameOffset, -15 * 31);
    knob.removeListener (&events);
}

// ------------------------------------------------------------------------------------------
// Images

TEST (StripImages, InstancesOfAClassShareOneDecodedStripAndTheDryWetBarsKeepTheirOwnArrays)
{
    qGUIDelayOutputZT a, b;
    EXPECT_EQ (a.strip.getPixelData(), b.strip.getPixelData());

    qGUIDelayWetDryZTL left;
    qGUIDelayWetDryZTR right;
    EXPECT_NE (left.strip.getPixelData(), right.strip.getPixelData());
    EXPECT_EQ (left.strip.getPixelData(), A::load (A::wetDryBarLeft).getPixelData());
    EXPECT_EQ (right.strip.getPixelData(), A::load (A::wetDryBarRight).getPixelData());
}
} // namespace
