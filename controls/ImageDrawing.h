#pragma once

// The two ways the controls put a picture on screen. Both draw the image unscaled with its
// top-left corner at (0, y); a strip is shifted up by its frame's top and the component's
// bounds clip it to that frame, so no frame is ever cut out or copied.

#include <juce_graphics/juce_graphics.h>

namespace qv::controls
{
// Through the framework's fitting call, into a rectangle of the image's own size, after making
// the current colour opaque black so that the image is drawn at full opacity.
void drawImageWithinOwnSize (juce::Graphics& g, const juce::Image& image, int y);

// Through drawImage with the whole image as the source, at whatever opacity the current colour
// has: the caller decides.
void drawWholeImage (juce::Graphics& g, const juce::Image& image, int y);
} // namespace qv::controls
