/*
 * Declares the high-pass switch. The using line keeps Button's clicked(const ModifierKeys&)
 * overload visible beside the override of the argument-free clicked.
 */
#pragma once

// The high-pass filter switch.

#include "ImageToggle.h"

class qGUIDelayFilterHP : public juce::Button, public qv::controls::ImageToggle
{
public:
    qGUIDelayFilterHP();
    ~qGUIDelayFilterHP() override;

protected:
    using juce::Button::clicked;
    void clicked() override;
    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIDelayFilterHP)
};
