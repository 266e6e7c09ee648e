/*
 * A 130 x 55 button that paints nothing, so it shows nothing yet still takes clicks.
 */
#include "qGUIInfoButton.h"

qGUIInfoButton::qGUIInfoButton()
    : juce::Button (juce::String())
{
    setSize (130, 55);
}

qGUIInfoButton::~qGUIInfoButton() = default;

void qGUIInfoButton::paintButton (juce::Graphics&, bool, bool)
{
}
