/*
 * An input selector: a click flips the ImageToggle value, the picture shows the bracket frame for
 * the state, and screen readers see a radio button that is checked while it is on.
 */
#include "qGUIDelayInputSelect.h"

#include "SwitchAccessibilityHandler.h"

qGUIDelayInputSelect::qGUIDelayInputSelect()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::inputBracket);
}

qGUIDelayInputSelect::~qGUIDelayInputSelect() = default;

void qGUIDelayInputSelect::clicked()
{
    flip();
}

void qGUIDelayInputSelect::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}

std::unique_ptr<juce::AccessibilityHandler> qGUIDelayInputSelect::createAccessibilityHandler()
{
    return std::make_unique<qv::controls::SwitchAccessibilityHandler> (*this, juce::AccessibilityRole::radioButton);
}
