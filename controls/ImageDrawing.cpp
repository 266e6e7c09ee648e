/*
 * Both helpers size the destination from the Picture's logical size. A 200-pixel-tall image at
 * scale 2 fills 100 logical pixels, the same area as its 1x image.
 */
#include "ImageDrawing.h"

namespace qv::controls
{
void drawImageWithinOwnSize (juce::Graphics& g, Picture picture, int y)
{
    g.setColour (juce::Colour (0xFF000000));
    g.drawImageWithin (picture.image, 0, y, picture.logicalWidth(), picture.logicalHeight(),
                       juce::RectanglePlacement::centred);
}

void drawWholeImage (juce::Graphics& g, Picture picture, int y)
{
    const auto& image = picture.image;
    // The source is the whole image in physical pixels, scaled down into the logical rectangle.
    g.drawImage (image, 0, y, picture.logicalWidth(), picture.logicalHeight(), 0, 0, image.getWidth(),
                 image.getHeight());
}
} // namespace qv::controls
