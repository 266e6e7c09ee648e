#include "qGUIDelayKnobZT2.h"

#include "StripAccessibilityHandler.h"

qGUIDelayKnobZT2::qGUIDelayKnobZT2()
    : juce::Slider ("kk")
    , ImageStripKnob (this)
{
    setUpStrip (qv::assets::rotaryKnob, Turning::byMouse);
    setWantsKeyboardFocus (true);
}

qGUIDelayKnobZT2::~qGUIDelayKnobZT2() = default;

void qGUIDelayKnobZT2::mouseDrag (const juce::MouseEvent& e)
{
    knobDrag (e);
}

// The framework slider's own keys would notify before the knob's value moves.
bool qGUIDelayKnobZT2::keyPressed (const juce::KeyPress& key)
{
    return stepByKey (key);
}

void qGUIDelayKnobZT2::paint (juce::Graphics& g)
{
    drawFrame (g, Passes::single);
}

// The framework slider's layout never runs, so its text box keeps a zero size.
void qGUIDelayKnobZT2::resized()
{
}

std::unique_ptr<juce::AccessibilityHandler> qGUIDelayKnobZT2::createAccessibilityHandler()
{
    return std::make_unique<qv::controls::StripAccessibilityHandler> (
        *this, *this, qv::controls::StripAccessibilityHandler::Use::knob);
}
