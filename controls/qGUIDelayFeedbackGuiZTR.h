/*
 * Declares the right feedback-loop display: a slider that only the editor moves, drawn in one
 * pass, with drags and layout turned off and a read-only accessibility handler.
 */
#pragma once

// The right feedback-loop display.

#include "ImageStripKnob.h"

class qGUIDelayFeedbackGuiZTR : public juce::Slider, public qv::controls::ImageStripKnob
{
public:
    qGUIDelayFeedbackGuiZTR();
    ~qGUIDelayFeedbackGuiZTR() override;

    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIDelayFeedbackGuiZTR)
};
