#include "qGUIDelayLinkMode.h"

qGUIDelayLinkMode::qGUIDelayLinkMode()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::linkButton);
}

qGUIDelayLinkMode::~qGUIDelayLinkMode() = default;

void qGUIDelayLinkMode::clicked()
{
    flip();
}

void qGUIDelayLinkMode::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}
