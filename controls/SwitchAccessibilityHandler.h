#pragma once

// What a screen reader finds in a two-state switch: a toggle button, or a radio button of a
// group, checked while the switch is on. Pressing or toggling it is a click.

#include <juce_gui_basics/juce_gui_basics.h>

namespace qv::controls
{
class SwitchAccessibilityHandler final : public juce::AccessibilityHandler
{
public:
    // switchRole: toggleButton or radioButton.
    SwitchAccessibilityHandler (juce::Button& button, juce::AccessibilityRole switchRole);

    juce::AccessibleState getCurrentState() const override;

private:
    juce::Button& button;
};
} // namespace qv::controls
