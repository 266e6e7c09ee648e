#pragma once

// An invisible frame around switches that work as one selector, so that a screen reader
// presents them as a group. It draws nothing and lets clicks through to what lies beneath.

#include <juce_gui_basics/juce_gui_basics.h>

namespace qv::controls
{
class SwitchGroup final : public juce::Component
{
public:
    SwitchGroup();
    ~SwitchGroup() override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SwitchGroup)
};
} // namespace qv::controls
