#include "qGUIDelayFeedbackGuiZTR.h"

#include "StripAccessibilityHandler.h"

qGUIDelayFeedbackGuiZTR::qGUIDelayFeedbackGuiZTR()
    : juce::Slider ("kk")
    , ImageStripKnob (this)
{
    setUpStrip (qv::assets::feedbackLoopRight, Turning::byEditorOnly);
}

qGUIDelayFeedbackGuiZTR::~qGUIDelayFeedbackGuiZTR() = default;

// Only the editor moves a display: a drag changes neither the frame nor the value.
void qGUIDelayFeedbackGuiZTR::mouseDrag (const juce::MouseEvent&)
{
}

void qGUIDelayFeedbackGuiZTR::paint (juce::Graphics& g)
{
    drawFrame (g, Passes::single);
}

// The framework slider's layout never runs, so its text box keeps a zero size.
void qGUIDelayFeedbackGuiZTR::resized()
{
}

std::unique_ptr<juce::AccessibilityHandler> qGUIDelayFeedbackGuiZTR::createAccessibilityHandler()
{
    return std::make_unique<qv::controls::StripAccessibilityHandler> (
        *this, *this, qv::controls::StripAccessibilityHandler::Use::display);
}
