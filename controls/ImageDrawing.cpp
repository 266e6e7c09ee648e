#include "ImageDrawing.h"

namespace qv::controls
{
void drawImageWithinOwnSize (juce::Graphics& g, const juce::Image& image, int y)
{
    g.setColour (juce::Colour (0xFF000000));
    g.drawImageWithin (image, 0, y, image.getWidth(), image.getHeight(), juce::RectanglePlacement::centred);
}

void drawWholeImage (juce::Graphics& g, const juce::Image& image, int y)
{
    const int w = image.getWidth(), h = image.getHeight();
    g.drawImage (image, 0, y, w, h, 0, 0, w, h);
}
} // namespace qv::controls
