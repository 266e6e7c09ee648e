/*
 * Builds the Stereo switch from a framework button and an image toggle. A click flips the toggle,
 * painting draws the state, and assistive tools are told it is a radio button.
 */
#include "qGUIDelayStereoMode.h"

#include "SwitchAccessibilityHandler.h"

qGUIDelayStereoMode::qGUIDelayStereoMode()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::stereoButton);
}

qGUIDelayStereoMode::~qGUIDelayStereoMode() = default;

void qGUIDelayStereoMode::clicked()
{
    flip();
}

// Hover and press are ignored, so only the toggle's state changes what is drawn.
void qGUIDelayStereoMode::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}

std::unique_ptr<juce::AccessibilityHandler> qGUIDelayStereoMode::createAccessibilityHandler()
{
    return std::make_unique<qv::controls::SwitchAccessibilityHandler> (*this, juce::AccessibilityRole::radioButton);
}
