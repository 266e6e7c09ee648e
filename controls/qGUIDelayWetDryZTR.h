#pragma once

// The right dry/wet bar display (its own array, with the same pixels as the left one).

#include "ImageStripKnob.h"

class qGUIDelayWetDryZTR : public juce::Slider, public qv::controls::ImageStripKnob
{
public:
    qGUIDelayWetDryZTR();
    ~qGUIDelayWetDryZTR() override;

    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIDelayWetDryZTR)
};
