#include "qGUILimiterLPF.h"

qGUILimiterLPF::qGUILimiterLPF()
    : FilterShape (this, PassBand::fromLeft, juce::Colour (0x0000FF00u), juce::Colour (0x0000FFFFu), 0.0f)
{
    setSize (150, 61);
    updateShape();
}

qGUILimiterLPF::~qGUILimiterLPF() = default;

void qGUILimiterLPF::paint (juce::Graphics& g)
{
    paintShape (g);
}

// The paths follow at the owner's next updateShape().
void qGUILimiterLPF::resized()
{
    takeAreaFromBounds();
}
