#include "qGUIDelayKnobZT2.h"

qGUIDelayKnobZT2::qGUIDelayKnobZT2()
    : juce::Slider ("kk")
    , ImageStripKnob (this)
{
    setUpStrip (qv::assets::rotaryKnob, Turning::byMouse);
}

qGUIDelayKnobZT2::~qGUIDelayKnobZT2() = default;

void qGUIDelayKnobZT2::mouseDrag (const juce::MouseEvent& e)
{
    knobDrag (e);
}

void qGUIDelayKnobZT2::paint (juce::Graphics& g)
{
    drawFrame (g, Passes::single);
}

// The framework slider's layout never runs, so its text box keeps a zero size.
void qGUIDelayKnobZT2::resized()
{
}
