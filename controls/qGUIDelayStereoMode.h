/*
 * Declares the Stereo switch as a framework button that also carries an image toggle, with its own
 * click, paint and accessibility overrides.
 */
#pragma once

// The Stereo channel-mode switch.

#include "ImageToggle.h"

class qGUIDelayStereoMode : public juce::Button, public qv::controls::ImageToggle
{
public:
    qGUIDelayStereoMode();
    ~qGUIDelayStereoMode() override;

protected:
    using juce::Button::clicked;
    // Clicks go to the toggle helper's flip rather than the button's own toggle state.
    void clicked() override;
    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIDelayStereoMode)
};
