#pragma once

// The seven-position note selector, turned with the mouse.

#include "ImageStripKnob.h"

class qGUIDelayKnobZT7ZT : public juce::Slider, public qv::controls::ImageStripKnob
{
public:
    qGUIDelayKnobZT7ZT();
    ~qGUIDelayKnobZT7ZT() override;

    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIDelayKnobZT7ZT)
};
