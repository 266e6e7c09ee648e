/*
 * Declares the stereo input selector as both a Button and an ImageToggle. The using line keeps
 * Button's clicked(const ModifierKeys&) from being hidden by the clicked override.
 */
#pragma once

// The stereo input selector: a small square between L and R.

#include "ImageToggle.h"

class qGUIDelayInputStereoSelectZT : public juce::Button, public qv::controls::ImageToggle
{
public:
    qGUIDelayInputStereoSelectZT();
    ~qGUIDelayInputStereoSelectZT() override;

protected:
    using juce::Button::clicked;
    void clicked() override;
    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIDelayInputStereoSelectZT)
};
