/*
 * Declares the filter on switch, a Button that is also an ImageToggle. The using line keeps
 * Button's clicked(const ModifierKeys&) visible beside this override.
 */
#pragma once

// The filter on switch.

#include "ImageToggle.h"

class qGUIDelayFilterPower : public juce::Button, public qv::controls::ImageToggle
{
public:
    qGUIDelayFilterPower();
    ~qGUIDelayFilterPower() override;

protected:
    using juce::Button::clicked;
    void clicked() override;
    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIDelayFilterPower)
};
