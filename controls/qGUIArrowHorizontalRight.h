#pragma once

// The delay arrow: starts at the left edge, runs at half the height and points right, its tip
// at a share of the width that follows the delay time.

#include <juce_gui_basics/juce_gui_basics.h>

class qGUIArrowHorizontalRight : public juce::Component
{
public:
    qGUIArrowHorizontalRight();
    ~qGUIArrowHorizontalRight() override;

    // The tip goes to areaWidth * v, truncated to whole pixels.
    void setArrowValue (float v);

    void paint (juce::Graphics& g) override;
    void resized() override;

    int arrowLength = 0; // x of the tip
    int areaWidth = 135;
    int areaHeight = 20;
    juce::Colour arrowColour { 0x99394A4F };
    float thickness = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIArrowHorizontalRight)
};
