#include "qGUIDelayKnobZT7ZT.h"

#include "StripAccessibilityHandler.h"

qGUIDelayKnobZT7ZT::qGUIDelayKnobZT7ZT()
    : juce::Slider ("kk")
    , ImageStripKnob (this)
{
    setUpStrip (qv::assets::noteSelectorKnob, Turning::byMouse);
    detents = lastFrame;
    setWantsKeyboardFocus (true);
}

qGUIDelayKnobZT7ZT::~qGUIDelayKnobZT7ZT() = default;

void qGUIDelayKnobZT7ZT::mouseDrag (const juce::MouseEvent& e)
{
    knobDrag (e);
}

// The framework slider's own keys would notify before the knob's value moves.
bool qGUIDelayKnobZT7ZT::keyPressed (const juce::KeyPress& key)
{
    return stepByKey (key);
}

void qGUIDelayKnobZT7ZT::paint (juce::Graphics& g)
{
    drawFrame (g, Passes::doubled);
}

// The framework slider's layout never runs, so its text box keeps a zero size.
void qGUIDelayKnobZT7ZT::resized()
{
}

std::unique_ptr<juce::AccessibilityHandler> qGUIDelayKnobZT7ZT::createAccessibilityHandler()
{
    return std::make_unique<qv::controls::StripAccessibilityHandler> (
        *this, *this, qv::controls::StripAccessibilityHandler::Use::knob);
}
