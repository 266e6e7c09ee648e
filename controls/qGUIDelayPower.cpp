/*
 * Builds the power switch from a framework button and an image toggle. A click flips the toggle,
 * painting shows the toggle's state, and assistive tools see a toggle button.
 */
#include "qGUIDelayPower.h"

#include "SwitchAccessibilityHandler.h"

qGUIDelayPower::qGUIDelayPower()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::powerButton);
}

qGUIDelayPower::~qGUIDelayPower() = default;

void qGUIDelayPower::clicked()
{
    flip();
}

// The hover and pressed flags are not passed on, so the picture depends on the toggle alone.
void qGUIDelayPower::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}

std::unique_ptr<juce::AccessibilityHandler> qGUIDelayPower::createAccessibilityHandler()
{
    return std::make_unique<qv::controls::SwitchAccessibilityHandler> (*this, juce::AccessibilityRole::toggleButton);
}
