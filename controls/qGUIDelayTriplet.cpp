#include "qGUIDelayTriplet.h"

qGUIDelayTriplet::qGUIDelayTriplet()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::tripletButton);
}

qGUIDelayTriplet::~qGUIDelayTriplet() = default;

void qGUIDelayTriplet::clicked()
{
    flip();
}

void qGUIDelayTriplet::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}
