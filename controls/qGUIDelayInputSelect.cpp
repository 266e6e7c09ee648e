#include "qGUIDelayInputSelect.h"

qGUIDelayInputSelect::qGUIDelayInputSelect()
    : juce::Button (juce::String())
    , ImageToggle (this)
{
    setUpToggle (qv::assets::inputBracket);
}

qGUIDelayInputSelect::~qGUIDelayInputSelect() = default;

void qGUIDelayInputSelect::clicked()
{
    flip();
}

void qGUIDelayInputSelect::paintButton (juce::Graphics& g, bool, bool)
{
    drawState (g);
}
