/*
 * The stereo input selector: like qGUIDelayInputSelect it takes the radio-button role, and a click
 * flips the value before the listeners run, so they see the new state.
 */
#include "qGUIDelayInputStereoSelectZT.h"

#include "SwitchAccessibilityHandler.h"

qGUIDelayInputStereoSelectZT::qGUIDelayInputStereoSelectZT()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::stereoInputBox);
}

qGUIDelayInputStereoSelectZT::~qGUIDelayInputStereoSelectZT() = default;

void qGUIDelayInputStereoSelectZT::clicked()
{
    flip();
}

void qGUIDelayInputStereoSelectZT::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}

std::unique_ptr<juce::AccessibilityHandler> qGUIDelayInputStereoSelectZT::createAccessibilityHandler()
{
    return std::make_unique<qv::controls::SwitchAccessibilityHandler> (*this, juce::AccessibilityRole::radioButton);
}
