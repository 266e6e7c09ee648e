/*
 * Declares the speaker display as a slider drawn from an image strip. Its drag override ignores
 * drags, and unlike the turning knobs it has no key override.
 */
#pragma once

// The output loudspeaker display (52 frames).

#include "ImageStripKnob.h"

class qGUIDelayOutputZT : public juce::Slider, public qv::controls::ImageStripKnob
{
public:
    qGUIDelayOutputZT();
    ~qGUIDelayOutputZT() override;

    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIDelayOutputZT)
};
