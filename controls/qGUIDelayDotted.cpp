/*
 * The dotted switch: a click flips its ImageToggle value before the Button calls its listeners,
 * the picture follows the toggle state only, and screen readers see a toggle button.
 */
#include "qGUIDelayDotted.h"

#include "SwitchAccessibilityHandler.h"

qGUIDelayDotted::qGUIDelayDotted()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::dottedButton);
}

qGUIDelayDotted::~qGUIDelayDotted() = default;

void qGUIDelayDotted::clicked()
{
    flip();
}

void qGUIDelayDotted::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}

std::unique_ptr<juce::AccessibilityHandler> qGUIDelayDotted::createAccessibilityHandler()
{
    return std::make_unique<qv::controls::SwitchAccessibilityHandler> (*this, juce::AccessibilityRole::toggleButton);
}
