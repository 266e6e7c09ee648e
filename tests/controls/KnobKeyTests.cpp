// A knob set by the user without the mouse (arrow keys, a screen reader): the frame and the own
// value move first, and the slider's listeners, called once, read the new value.
#include "controls/qGUIDelayKnobZT2.h"
#include "controls/qGUIDelayKnobZT7ZT.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class ValuesSeen final : public juce::Slider::Listener
{
public:
    explicit ValuesSeen (qGUIDelayKnobZT2& k)
        : knob (k)
    {
        knob.addListener (this);
    }
    ~ValuesSeen() override { knob.removeListener (this); }

    void sliderValueChanged (juce::Slider*) override { values.push_back (knob.value); }

    qGUIDelayKnobZT2& knob;
    std::vector<double> values;
};

const juce::KeyPress up (juce::KeyPress::upKey), down (juce::KeyPress::downKey);

// The framework slider keeps its value on a 0.0001 grid and tells its listeners only when that
// value moves; a step that ends where the grid already stands must still tell them.
TEST (KnobKeys, ListenersHearEveryStepWithTheNewValueAlsoWhereTheFrameworkValueStands)
{
    struct Case
    {
        double from;
        juce::KeyPress key;
        double to;
    };
    for (const auto& c : { Case { 0.5, up, 0.51 }, Case { 0.99996, up, 1.0 }, Case { 0.00004, down, 0.0 } })
    {
        qGUIDelayKnobZT2 knob;
        knob.setKnobValue (c.from);
        ValuesSeen seen (knob);
        EXPECT_TRUE (knob.keyPressed (c.key));
        ASSERT_EQ (seen.values.size(), 1u) << c.from;
        EXPECT_DOUBLE_EQ (seen.values[0], c.to);
        EXPECT_DOUBLE_EQ (knob.value, c.to);
        EXPECT_DOUBLE_EQ (knob.getValue(), c.to);
        EXPECT_EQ (knob.frameOffset, -static_cast<int> (c.to * 63) * 31);
    }
}

TEST (KnobKeys, AValueTheKnobAlreadyHoldsTellsNoOne)
{
    qGUIDelayKnobZT2 knob;
    knob.setKnobValue (1.0);
    ValuesSeen seen (knob);
    knob.keyPressed (up);
    knob.setValueByUser (1.7); // clamped to where it stands
    EXPECT_TRUE (seen.values.empty());
}

TEST (KnobKeys, TheNoteKnobStepsThroughItsSevenPositions)
{
    qGUIDelayKnobZT7ZT knob;
    std::vector<int> frames { -knob.frameOffset / knob.frameHeight };
    for (int i = 0; i < 7; ++i)
    {
        knob.keyPressed (up);
        frames.push_back (-knob.frameOffset / knob.frameHeight);
    }
    EXPECT_EQ (frames, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 6 }));
    EXPECT_DOUBLE_EQ (knob.userStep(), 1.0 / 6.0);
}
} // namespace
