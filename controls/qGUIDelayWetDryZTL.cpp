#include "qGUIDelayWetDryZTL.h"

#include "StripAccessibilityHandler.h"

qGUIDelayWetDryZTL::qGUIDelayWetDryZTL()
    : juce::Slider ("kk")
    , ImageStripKnob (this)
{
    setUpStrip (qv::assets::wetDryBarLeft, Turning::byEditorOnly);
}

qGUIDelayWetDryZTL::~qGUIDelayWetDryZTL() = default;

// Only the editor moves a display: a drag changes neither the frame nor the value.
void qGUIDelayWetDryZTL::mouseDrag (const juce::MouseEvent&)
{
}

void qGUIDelayWetDryZTL::paint (juce::Graphics& g)
{
    drawFrame (g, Passes::doubled);
}

// The framework slider's layout never runs, so its text box keeps a zero size.
void qGUIDelayWetDryZTL::resized()
{
}

std::unique_ptr<juce::AccessibilityHandler> qGUIDelayWetDryZTL::createAccessibilityHandler()
{
    return std::make_unique<qv::controls::StripAccessibilityHandler> (
        *this, *this, qv::controls::StripAccessibilityHandler::Use::display);
}
