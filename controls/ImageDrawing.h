#pragma once

// The two ways the controls put a picture on screen. Both draw the picture at its logical size
// with its top-left corner at (0, y); a strip is shifted up by its frame's top and the
// component's bounds clip it to that frame, so no frame is ever cut out or copied.

#include <juce_graphics/juce_graphics.h>

namespace qv::controls
{
// An image and how many of its pixels make one logical pixel along each axis.
struct Picture
{
    const juce::Image& image;
    int scale = 1;

    int logicalWidth() const { return image.getWidth() / scale; }
    int logicalHeight() const { return image.getHeight() / scale; }
};

// Through the framework's fitting call, into a rectangle of the picture's logical size, after
// making the current colour opaque black so that the image is drawn at full opacity.
void drawImageWithinOwnSize (juce::Graphics& g, Picture picture, int y);

// Through drawImage with the whole image as the source, at whatever opacity the current colour
// has: the caller decides.
void drawWholeImage (juce::Graphics& g, Picture picture, int y);
} // namespace qv::controls
