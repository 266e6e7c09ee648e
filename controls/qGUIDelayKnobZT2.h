#pragma once

// The continuous knob: 64 frames of a rotary knob, turned with the mouse.

#include "ImageStripKnob.h"

class qGUIDelayKnobZT2 : public juce::Slider, public qv::controls::ImageStripKnob
{
public:
    qGUIDelayKnobZT2();
    ~qGUIDelayKnobZT2() override;

    void mouseDrag (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIDelayKnobZT2)
};
