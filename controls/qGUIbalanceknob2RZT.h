/*
 * Declares the right pan needle as a slider drawn from an image strip. Its drag override ignores
 * drags, and unlike the turning knobs it has no key override.
 */
#pragma once

// The right pan needle display (pivot at the top, 65 frames).

#include "ImageStripKnob.h"

// The slider holds the value and the strip helper turns it into the needle frame.
class qGUIbalanceknob2RZT : public juce::Slider, public qv::controls::ImageStripKnob
{
public:
    qGUIbalanceknob2RZT();
    ~qGUIbalanceknob2RZT() override;

    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIbalanceknob2RZT)
};
