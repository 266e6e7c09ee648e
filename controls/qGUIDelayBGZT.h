/*
 * Declares the background component, which keeps the 1x picture beside a double-density copy of
 * the same asset and lets paint pick between them.
 */
#pragma once

// The editor's face: the whole 525 x 312 background picture.

#include "DoubleDensityImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

class qGUIDelayBGZT : public juce::Component
{
public:
    qGUIDelayBGZT();
    ~qGUIDelayBGZT() override;

    void paint (juce::Graphics& g) override;

    juce::Image backgroundImage;

private:
    qv::controls::DoubleDensityImage backgroundImage2x { qv::assets::mainBackground };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIDelayBGZT)
};
