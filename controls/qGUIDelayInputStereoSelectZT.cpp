#include "qGUIDelayInputStereoSelectZT.h"

qGUIDelayInputStereoSelectZT::qGUIDelayInputStereoSelectZT()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::stereoInputBox);
}

qGUIDelayInputStereoSelectZT::~qGUIDelayInputStereoSelectZT() = default;

void qGUIDelayInputStereoSelectZT::clicked()
{
    flip();
}

void qGUIDelayInputStereoSelectZT::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}
