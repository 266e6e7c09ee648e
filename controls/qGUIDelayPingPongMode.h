/*
 * Declares the PingPong switch: a framework button that also holds an image toggle, with its own
 * click, paint and accessibility overrides.
 */
#pragma once

// The PingPong channel-mode switch.

#include "ImageToggle.h"

class qGUIDelayPingPongMode : public juce::Button, public qv::controls::ImageToggle
{
public:
    qGUIDelayPingPongMode();
    ~qGUIDelayPingPongMode() override;

protected:
    using juce::Button::clicked;
    // Click handling goes to the toggle helper rather than the button's own toggle state.
    void clicked() override;
    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIDelayPingPongMode)
};
