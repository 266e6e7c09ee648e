#include "qGUIDelayPingPongMode.h"

qGUIDelayPingPongMode::qGUIDelayPingPongMode()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::pingPongButton);
}

qGUIDelayPingPongMode::~qGUIDelayPingPongMode() = default;

void qGUIDelayPingPongMode::clicked()
{
    flip();
}

void qGUIDelayPingPongMode::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}
