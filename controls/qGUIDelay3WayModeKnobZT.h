/*
 * Declares the channel-mode legend: a display that only the editor moves, drawn on white in two
 * passes, with mouse drags and the framework slider's layout turned off.
 */
#pragma once

// The channel-mode legend display: stereo, link, ping-pong at 0.0, 0.5, 1.0.

#include "ImageStripKnob.h"

class qGUIDelay3WayModeKnobZT : public juce::Slider, public qv::controls::ImageStripKnob
{
public:
    qGUIDelay3WayModeKnobZT();
    ~qGUIDelay3WayModeKnobZT() override;

    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIDelay3WayModeKnobZT)
};
