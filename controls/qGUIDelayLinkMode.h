/*
 * Declares the link switch as a framework button that also carries an image toggle, with its own
 * click, paint and accessibility overrides.
 */
#pragma once

// The Link channel-mode switch.

#include "ImageToggle.h"

class qGUIDelayLinkMode : public juce::Button, public qv::controls::ImageToggle
{
public:
    qGUIDelayLinkMode();
    ~qGUIDelayLinkMode() override;

protected:
    using juce::Button::clicked;
    // The using declaration above keeps the base's other clicked overload visible next to this
    // override.
    void clicked() override;
    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIDelayLinkMode)
};
