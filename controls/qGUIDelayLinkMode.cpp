/*
 * Builds the link switch from a framework button and an image toggle. A click flips the toggle's
 * state, painting draws that state's picture, and assistive tools are told it is a radio button.
 */
#include "qGUIDelayLinkMode.h"

#include "SwitchAccessibilityHandler.h"

qGUIDelayLinkMode::qGUIDelayLinkMode()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::linkButton);
}

qGUIDelayLinkMode::~qGUIDelayLinkMode() = default;

void qGUIDelayLinkMode::clicked()
{
    flip();
}

// The hover and pressed flags go unused, so only the toggle's state picks what is drawn.
void qGUIDelayLinkMode::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}

std::unique_ptr<juce::AccessibilityHandler> qGUIDelayLinkMode::createAccessibilityHandler()
{
    return std::make_unique<qv::controls::SwitchAccessibilityHandler> (*this, juce::AccessibilityRole::radioButton);
}
