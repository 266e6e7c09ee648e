/*
 * Builds the PingPong switch from a framework button and an image toggle. Each click flips the
 * toggle, painting draws its current picture, and assistive tools are told it is a toggle button.
 */
#include "qGUIDelayPingPongMode.h"

#include "SwitchAccessibilityHandler.h"

qGUIDelayPingPongMode::qGUIDelayPingPongMode()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::pingPongButton);
}

qGUIDelayPingPongMode::~qGUIDelayPingPongMode() = default;

void qGUIDelayPingPongMode::clicked()
{
    flip();
}

// Both flags are ignored, so hover and press leave the picture unchanged.
void qGUIDelayPingPongMode::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}

std::unique_ptr<juce::AccessibilityHandler> qGUIDelayPingPongMode::createAccessibilityHandler()
{
    return std::make_unique<qv::controls::SwitchAccessibilityHandler> (*this, juce::AccessibilityRole::toggleButton);
}
