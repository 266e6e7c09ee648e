/*
 * The filter on switch: a click calls flip, so a value of 0.0 turns it on and any other value
 * turns it off. The drawing and the toggle-button role come from the shared helpers.
 */
#include "qGUIDelayFilterPower.h"

#include "SwitchAccessibilityHandler.h"

qGUIDelayFilterPower::qGUIDelayFilterPower()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::filterOnButton);
}

qGUIDelayFilterPower::~qGUIDelayFilterPower() = default;

void qGUIDelayFilterPower::clicked()
{
    flip();
}

void qGUIDelayFilterPower::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}

std::unique_ptr<juce::AccessibilityHandler> qGUIDelayFilterPower::createAccessibilityHandler()
{
    return std::make_unique<qv::controls::SwitchAccessibilityHandler> (*this, juce::AccessibilityRole::toggleButton);
}
