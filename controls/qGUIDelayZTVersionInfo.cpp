/*
 * Paints the about panel's picture over the button's whole area, a fixed 502 x 249, as a button
 * whose clicks reach its listeners.
 */
#include "qGUIDelayZTVersionInfo.h"

#include "Assets.h"
#include "ImageDrawing.h"

qGUIDelayZTVersionInfo::qGUIDelayZTVersionInfo()
    : juce::Button (juce::String())
{
    aboutImage = qv::assets::load (qv::assets::aboutPanel);
    setSize (502, 249);
}

qGUIDelayZTVersionInfo::~qGUIDelayZTVersionInfo() = default;

void qGUIDelayZTVersionInfo::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (juce::Colour (0xFF000000));
    // The image drawn is whatever the double-density holder's choose returns for this context,
    // given the loaded single-size picture.
    qv::controls::drawWholeImage (g, aboutImage2x.choose (g, aboutImage), 0);
}
