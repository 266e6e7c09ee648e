#pragma once

// An input selector: brackets around the L or R of the background when on.

#include "ImageToggle.h"

class qGUIDelayInputSelect : public juce::Button, public qv::controls::ImageToggle
{
public:
    qGUIDelayInputSelect();
    ~qGUIDelayInputSelect() override;

protected:
    using juce::Button::clicked;
    void clicked() override;
    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIDelayInputSelect)
};
