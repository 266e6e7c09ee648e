#pragma once

// The about panel. A plain button: a click only calls its listeners, which close it.

#include "DoubleDensityImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

class qGUIDelayZTVersionInfo : public juce::Button
{
public:
    qGUIDelayZTVersionInfo();
    ~qGUIDelayZTVersionInfo() override;

    juce::Image aboutImage;

protected:
    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    qv::controls::DoubleDensityImage aboutImage2x { qv::assets::aboutPanel };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIDelayZTVersionInfo)
};
