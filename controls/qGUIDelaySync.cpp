/*
 * Builds the sync switch from a framework button and an image toggle. Each click flips the toggle,
 * painting shows its state, and assistive tools see a toggle button.
 */
#include "qGUIDelaySync.h"

#include "SwitchAccessibilityHandler.h"

qGUIDelaySync::qGUIDelaySync()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::syncButton);
}

qGUIDelaySync::~qGUIDelaySync() = default;

void qGUIDelaySync::clicked()
{
    flip();
}

// Both flags are ignored, so the picture follows the toggle's state only.
void qGUIDelaySync::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}

std::unique_ptr<juce::AccessibilityHandler> qGUIDelaySync::createAccessibilityHandler()
{
    return std::make_unique<qv::controls::SwitchAccessibilityHandler> (*this, juce::AccessibilityRole::toggleButton);
}
