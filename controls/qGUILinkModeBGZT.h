#pragma once

// The lower control area as it looks in link mode, shown over the background.

#include "DoubleDensityImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

class qGUILinkModeBGZT : public juce::Component
{
public:
    qGUILinkModeBGZT();
    ~qGUILinkModeBGZT() override;

    void paint (juce::Graphics& g) override;

    juce::Image backgroundImage;

private:
    qv::controls::DoubleDensityImage backgroundImage2x { qv::assets::linkPanelBackground };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUILinkModeBGZT)
};
