/*
 * Declares the left dry/wet bar as a slider drawn from an image strip. Its drag override ignores
 * drags, and it has no key override.
 */
#pragma once

// The left dry/wet bar display.

#include "ImageStripKnob.h"

class qGUIDelayWetDryZTL : public juce::Slider, public qv::controls::ImageStripKnob
{
public:
    qGUIDelayWetDryZTL();
    ~qGUIDelayWetDryZTL() override;

    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIDelayWetDryZTL)
};
