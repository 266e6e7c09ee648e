#include "qGUIbalanceknob2LZT.h"

#include "StripAccessibilityHandler.h"

qGUIbalanceknob2LZT::qGUIbalanceknob2LZT()
    : juce::Slider ("kk")
    , ImageStripKnob (this)
{
    setUpStrip (qv::assets::panNeedleLeft, Turning::byEditorOnly);
}

qGUIbalanceknob2LZT::~qGUIbalanceknob2LZT() = default;

// Only the editor moves a display: a drag changes neither the frame nor the value.
void qGUIbalanceknob2LZT::mouseDrag (const juce::MouseEvent&)
{
}

void qGUIbalanceknob2LZT::paint (juce::Graphics& g)
{
    drawFrame (g, Passes::doubled);
}

// The framework slider's layout never runs, so its text box keeps a zero size.
void qGUIbalanceknob2LZT::resized()
{
}

std::unique_ptr<juce::AccessibilityHandler> qGUIbalanceknob2LZT::createAccessibilityHandler()
{
    return std::make_unique<qv::controls::StripAccessibilityHandler> (
        *this, *this, qv::controls::StripAccessibilityHandler::Use::display);
}
