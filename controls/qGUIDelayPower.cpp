#include "qGUIDelayPower.h"

qGUIDelayPower::qGUIDelayPower()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::powerButton);
}

qGUIDelayPower::~qGUIDelayPower() = default;

void qGUIDelayPower::clicked()
{
    flip();
}

void qGUIDelayPower::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}
