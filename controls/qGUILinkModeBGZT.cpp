/*
 * Loads the link panel picture and paints it over an opaque white fill, so nothing behind the 421
 * x 112 panel shows through.
 */
#include "qGUILinkModeBGZT.h"

#include "Assets.h"
#include "ImageDrawing.h"

qGUILinkModeBGZT::qGUILinkModeBGZT()
{
    backgroundImage = qv::assets::load (qv::assets::linkPanelBackground);
    setSize (421, 112);
}

qGUILinkModeBGZT::~qGUILinkModeBGZT() = default;

void qGUILinkModeBGZT::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFFFFFFFF));
    qv::controls::drawImageWithinOwnSize (g, backgroundImage2x.choose (g, backgroundImage), 0);
}
