#include "qGUILimiterHPF.h"

qGUILimiterHPF::qGUILimiterHPF()
    : FilterShape (this, PassBand::fromRight, juce::Colour (0xFFFFFF00u), juce::Colour (0xFF00FFFFu), 1.0f)
{
    setSize (150, 61);
    updateShape();
}

qGUILimiterHPF::~qGUILimiterHPF() = default;

void qGUILimiterHPF::paint (juce::Graphics& g)
{
    paintShape (g);
}

// The paths follow at the owner's next updateShape().
void qGUILimiterHPF::resized()
{
    takeAreaFromBounds();
}
