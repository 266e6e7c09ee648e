/*
 * Declares the note selector as a framework slider that is also an image strip knob. It overrides
 * drag, key, paint and layout handling so that the strip helper, not the slider, moves and draws
 * it.
 */
#pragma once

// The seven-position note selector, turned with the mouse.

#include "ImageStripKnob.h"

// Both bases take part in every override: the slider holds the value and the strip helper turns it
// into a frame.
class qGUIDelayKnobZT7ZT : public juce::Slider, public qv::controls::ImageStripKnob
{
public:
    qGUIDelayKnobZT7ZT();
    ~qGUIDelayKnobZT7ZT() override;

    void mouseDrag (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIDelayKnobZT7ZT)
};
