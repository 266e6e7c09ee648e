#include "qGUIDelaySync.h"

qGUIDelaySync::qGUIDelaySync()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::syncButton);
}

qGUIDelaySync::~qGUIDelaySync() = default;

void qGUIDelaySync::clicked()
{
    flip();
}

void qGUIDelaySync::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}
