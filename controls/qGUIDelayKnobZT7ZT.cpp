#include "qGUIDelayKnobZT7ZT.h"

qGUIDelayKnobZT7ZT::qGUIDelayKnobZT7ZT()
    : juce::Slider ("kk")
    , ImageStripKnob (this)
{
    setUpStrip (qv::assets::noteSelectorKnob, Turning::byMouse);
}

qGUIDelayKnobZT7ZT::~qGUIDelayKnobZT7ZT() = default;

void qGUIDelayKnobZT7ZT::mouseDrag (const juce::MouseEvent& e)
{
    knobDrag (e);
}

void qGUIDelayKnobZT7ZT::paint (juce::Graphics& g)
{
    drawFrame (g, Passes::doubled);
}

// The framework slider's layout never runs, so its text box keeps a zero size.
void qGUIDelayKnobZT7ZT::resized()
{
}
