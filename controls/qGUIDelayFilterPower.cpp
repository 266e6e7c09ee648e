#include "qGUIDelayFilterPower.h"

qGUIDelayFilterPower::qGUIDelayFilterPower()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::filterOnButton);
}

qGUIDelayFilterPower::~qGUIDelayFilterPower() = default;

void qGUIDelayFilterPower::clicked()
{
    flip();
}

void qGUIDelayFilterPower::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}
