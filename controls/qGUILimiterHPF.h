#pragma once

// The high-pass filter graphic: the low-pass shape mirrored, flat from the right edge, and a
// horizontal line that starts at the bottom.

#include "FilterShape.h"

class qGUILimiterHPF : public juce::Component, public qv::controls::FilterShape
{
public:
    qGUILimiterHPF();
    ~qGUILimiterHPF() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUILimiterHPF)
};
