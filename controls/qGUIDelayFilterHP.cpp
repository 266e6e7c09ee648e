/*
 * The high-pass switch: a Button whose click flips the ImageToggle value before the listeners run,
 * whose picture ignores hover and press, and which screen readers see as a toggle button.
 */
#include "qGUIDelayFilterHP.h"

#include "SwitchAccessibilityHandler.h"

qGUIDelayFilterHP::qGUIDelayFilterHP()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::filterHpButton);
}

qGUIDelayFilterHP::~qGUIDelayFilterHP() = default;

void qGUIDelayFilterHP::clicked()
{
    flip();
}

void qGUIDelayFilterHP::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}

std::unique_ptr<juce::AccessibilityHandler> qGUIDelayFilterHP::createAccessibilityHandler()
{
    return std::make_unique<qv::controls::SwitchAccessibilityHandler> (*this, juce::AccessibilityRole::toggleButton);
}
