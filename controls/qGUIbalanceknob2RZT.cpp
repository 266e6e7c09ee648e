#include "qGUIbalanceknob2RZT.h"

#include "StripAccessibilityHandler.h"

qGUIbalanceknob2RZT::qGUIbalanceknob2RZT()
    : juce::Slider ("kk")
    , ImageStripKnob (this)
{
    setUpStrip (qv::assets::panNeedleRight, Turning::byEditorOnly);
}

qGUIbalanceknob2RZT::~qGUIbalanceknob2RZT() = default;

// Only the editor moves a display: a drag changes neither the frame nor the value.
void qGUIbalanceknob2RZT::mouseDrag (const juce::MouseEvent&)
{
}

void qGUIbalanceknob2RZT::paint (juce::Graphics& g)
{
    drawFrame (g, Passes::doubled);
}

// The framework slider's layout never runs, so its text box keeps a zero size.
void qGUIbalanceknob2RZT::resized()
{
}

std::unique_ptr<juce::AccessibilityHandler> qGUIbalanceknob2RZT::createAccessibilityHandler()
{
    return std::make_unique<qv::controls::StripAccessibilityHandler> (
        *this, *this, qv::controls::StripAccessibilityHandler::Use::display);
}
