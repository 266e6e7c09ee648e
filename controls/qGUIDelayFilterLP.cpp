/*
 * The low-pass switch: each click flips the value between 0.0 and 1.0 through flip, paintButton
 * draws the state's frame whatever the mouse does, and the handler gives a toggle-button role.
 */
#include "qGUIDelayFilterLP.h"

#include "SwitchAccessibilityHandler.h"

qGUIDelayFilterLP::qGUIDelayFilterLP()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::filterLpButton);
}

qGUIDelayFilterLP::~qGUIDelayFilterLP() = default;

void qGUIDelayFilterLP::clicked()
{
    flip();
}

void qGUIDelayFilterLP::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}

std::unique_ptr<juce::AccessibilityHandler> qGUIDelayFilterLP::createAccessibilityHandler()
{
    return std::make_unique<qv::controls::SwitchAccessibilityHandler> (*this, juce::AccessibilityRole::toggleButton);
}
