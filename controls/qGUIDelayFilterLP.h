/*
 * Declares the low-pass switch. The using line keeps Button's clicked overload that takes modifier
 * keys from being hidden by the override below.
 */
#pragma once

// The low-pass filter switch.

#include "ImageToggle.h"

class qGUIDelayFilterLP : public juce::Button, public qv::controls::ImageToggle
{
public:
    qGUIDelayFilterLP();
    ~qGUIDelayFilterLP() override;

protected:
    using juce::Button::clicked;
    void clicked() override;
    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIDelayFilterLP)
};
