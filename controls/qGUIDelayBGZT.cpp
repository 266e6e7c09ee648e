/*
 * Loads the background picture and paints it whole over white, from the 2x copy where the
 * context's pixels are finer.
 */
#include "qGUIDelayBGZT.h"

#include "Assets.h"
#include "ImageDrawing.h"

qGUIDelayBGZT::qGUIDelayBGZT()
{
    backgroundImage = qv::assets::load (qv::assets::mainBackground);
    setSize (525, 312);
}

qGUIDelayBGZT::~qGUIDelayBGZT() = default;

void qGUIDelayBGZT::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFFFFFFFF));
    qv::controls::drawWholeImage (g, backgroundImage2x.choose (g, backgroundImage), 0);
}
