#include "qGUIDelayStereoMode.h"

qGUIDelayStereoMode::qGUIDelayStereoMode()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::stereoButton);
}

qGUIDelayStereoMode::~qGUIDelayStereoMode() = default;

void qGUIDelayStereoMode::clicked()
{
    flip();
}

void qGUIDelayStereoMode::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}
