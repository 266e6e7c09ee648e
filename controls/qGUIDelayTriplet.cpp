/*
 * Builds the triplet switch from a framework button and an image toggle. A click flips the toggle,
 * painting draws the current state, and assistive tools are told it is a toggle button.
 */
#include "qGUIDelayTriplet.h"

#include "SwitchAccessibilityHandler.h"

qGUIDelayTriplet::qGUIDelayTriplet()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::tripletButton);
}

qGUIDelayTriplet::~qGUIDelayTriplet() = default;

void qGUIDelayTriplet::clicked()
{
    flip();
}

// Hover and press leave the picture unchanged, since drawState gets no flags.
void qGUIDelayTriplet::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}

std::unique_ptr<juce::AccessibilityHandler> qGUIDelayTriplet::createAccessibilityHandler()
{
    return std::make_unique<qv::controls::SwitchAccessibilityHandler> (*this, juce::AccessibilityRole::toggleButton);
}
