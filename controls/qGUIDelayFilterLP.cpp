#include "qGUIDelayFilterLP.h"

qGUIDelayFilterLP::qGUIDelayFilterLP()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::filterLpButton);
}

qGUIDelayFilterLP::~qGUIDelayFilterLP() = default;

void qGUIDelayFilterLP::clicked()
{
    flip();
}

void qGUIDelayFilterLP::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}
