#pragma once

// The continuous knob: 64 frames of a rotary knob, turned with the mouse.

#include "ImageStripKnob.h"

class qGUIDelayKnobZT2 : public juce::Slider, public qv::controls::ImageStripKnob
{
public:
    qGUIDelayKnobZT2();
    ~qGUIDelayKnobZT2() override;

    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIDelayKnobZT2)
};
