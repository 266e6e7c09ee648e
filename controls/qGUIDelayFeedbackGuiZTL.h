#pragma once

// The left feedback-loop display. Unlike the others it draws through drawImage at the
// context's current opacity, and its slider has no name.

#include "ImageStripKnob.h"

class qGUIDelayFeedbackGuiZTL : public juce::Slider, public qv::controls::ImageStripKnob
{
public:
    qGUIDelayFeedbackGuiZTL();
    ~qGUIDelayFeedbackGuiZTL() override;

    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIDelayFeedbackGuiZTL)
};
