#include "qGUIDelayWetDryZTR.h"

#include "StripAccessibilityHandler.h"

qGUIDelayWetDryZTR::qGUIDelayWetDryZTR()
    : juce::Slider ("kk")
    , ImageStripKnob (this)
{
    setUpStrip (qv::assets::wetDryBarRight, Turning::byEditorOnly);
}

qGUIDelayWetDryZTR::~qGUIDelayWetDryZTR() = default;

// Only the editor moves a display: a drag changes neither the frame nor the value.
void qGUIDelayWetDryZTR::mouseDrag (const juce::MouseEvent&)
{
}

void qGUIDelayWetDryZTR::paint (juce::Graphics& g)
{
    drawFrame (g, Passes::doubled);
}

// The framework slider's layout never runs, so its text box keeps a zero size.
void qGUIDelayWetDryZTR::resized()
{
}

std::unique_ptr<juce::AccessibilityHandler> qGUIDelayWetDryZTR::createAccessibilityHandler()
{
    return std::make_unique<qv::controls::StripAccessibilityHandler> (
        *this, *this, qv::controls::StripAccessibilityHandler::Use::display);
}
