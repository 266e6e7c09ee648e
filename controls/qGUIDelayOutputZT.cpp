#include "qGUIDelayOutputZT.h"

#include "StripAccessibilityHandler.h"

qGUIDelayOutputZT::qGUIDelayOutputZT()
    : juce::Slider ("kk")
    , ImageStripKnob (this)
{
    setUpStrip (qv::assets::outputSpeaker, Turning::byEditorOnly);
}

qGUIDelayOutputZT::~qGUIDelayOutputZT() = default;

// Only the editor moves a display: a drag changes neither the frame nor the value.
void qGUIDelayOutputZT::mouseDrag (const juce::MouseEvent&)
{
}

void qGUIDelayOutputZT::paint (juce::Graphics& g)
{
    drawFrame (g, Passes::doubled);
}

// The framework slider's layout never runs, so its text box keeps a zero size.
void qGUIDelayOutputZT::resized()
{
}

std::unique_ptr<juce::AccessibilityHandler> qGUIDelayOutputZT::createAccessibilityHandler()
{
    return std::make_unique<qv::controls::StripAccessibilityHandler> (
        *this, *this, qv::controls::StripAccessibilityHandler::Use::display);
}
