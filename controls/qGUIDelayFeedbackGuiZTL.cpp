#include "qGUIDelayFeedbackGuiZTL.h"

#include "StripAccessibilityHandler.h"

qGUIDelayFeedbackGuiZTL::qGUIDelayFeedbackGuiZTL()
    : juce::Slider()
    , ImageStripKnob (this)
{
    setUpStrip (qv::assets::feedbackLoopLeft, Turning::byEditorOnly);
}

qGUIDelayFeedbackGuiZTL::~qGUIDelayFeedbackGuiZTL() = default;

// Only the editor moves a display: a drag changes neither the frame nor the value.
void qGUIDelayFeedbackGuiZTL::mouseDrag (const juce::MouseEvent&)
{
}

void qGUIDelayFeedbackGuiZTL::paint (juce::Graphics& g)
{
    drawFrameWhole (g);
}

// The framework slider's layout never runs, so its text box keeps a zero size.
void qGUIDelayFeedbackGuiZTL::resized()
{
}

std::unique_ptr<juce::AccessibilityHandler> qGUIDelayFeedbackGuiZTL::createAccessibilityHandler()
{
    return std::make_unique<qv::controls::StripAccessibilityHandler> (
        *this, *this, qv::controls::StripAccessibilityHandler::Use::display);
}
