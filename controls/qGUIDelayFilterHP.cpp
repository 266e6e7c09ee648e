#include "qGUIDelayFilterHP.h"

qGUIDelayFilterHP::qGUIDelayFilterHP()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::filterHpButton);
}

qGUIDelayFilterHP::~qGUIDelayFilterHP() = default;

void qGUIDelayFilterHP::clicked()
{
    flip();
}

void qGUIDelayFilterHP::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}
