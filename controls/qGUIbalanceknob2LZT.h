/*
 * Declares the left pan needle as a slider drawn from an image strip. Its drag override ignores
 * drags, and unlike the turning knobs it has no key override.
 */
#pragma once

// The left pan needle display (pivot at the bottom, 64 frames).

#include "ImageStripKnob.h"

// The slider holds the value and the strip helper turns it into the needle frame.
class qGUIbalanceknob2LZT : public juce::Slider, public qv::controls::ImageStripKnob
{
public:
    qGUIbalanceknob2LZT();
    ~qGUIbalanceknob2LZT() override;

    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIbalanceknob2LZT)
};
