#pragma once

// The low-pass filter graphic: a pass band flat along the top from the left edge, rolling
// off at the right, and a horizontal line.

#include "FilterShape.h"

class qGUILimiterLPF : public juce::Component, public qv::controls::FilterShape
{
public:
    qGUILimiterLPF();
    ~qGUILimiterLPF() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUILimiterLPF)
};
