#include "qGUIDelayFeedbackGuiZTR.h"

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
