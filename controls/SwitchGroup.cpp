/*
 * Makes an invisible component that ignores clicks on itself while its children still get theirs,
 * and reports it as a focus container with the group role.
 */
#include "SwitchGroup.h"

namespace qv::controls
{
SwitchGroup::SwitchGroup()
{
    setInterceptsMouseClicks (false, true);
    setFocusContainerType (FocusContainerType::focusContainer);
}

SwitchGroup::~SwitchGroup() = default;

std::unique_ptr<juce::AccessibilityHandler> SwitchGroup::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::group);
}
} // namespace qv::controls
