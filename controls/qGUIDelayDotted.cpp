#include "qGUIDelayDotted.h"

qGUIDelayDotted::qGUIDelayDotted()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::dottedButton);
}

qGUIDelayDotted::~qGUIDelayDotted() = default;

void qGUIDelayDotted::clicked()
{
    flip();
}

void qGUIDelayDotted::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}
