#include "qGUIDelay3WayModeKnobZT.h"

qGUIDelay3WayModeKnobZT::qGUIDelay3WayModeKnobZT()
    : juce::Slider ("kk")
    , ImageStripKnob (this)
{
    setUpStrip (qv::assets::modeLegend, Turning::byEditorOnly);
}

qGUIDelay3WayModeKnobZT::~qGUIDelay3WayModeKnobZT() = default;

// Only the editor moves a display: a drag changes neither the frame nor the value.
void qGUIDelay3WayModeKnobZT::mouseDrag (const juce::MouseEvent&)
{
}

void qGUIDelay3WayModeKnobZT::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFFFFFFFF));
    drawFrame (g, Passes::doubled);
}

// The framework slider's layout never runs, so its text box keeps a zero size.
void qGUIDelay3WayModeKnobZT::resized()
{
}
