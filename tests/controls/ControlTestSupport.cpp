/*
 * Paints components into off-screen ARGB images, builds the reference pictures they are compared
 * with, and compares images pixel by pixel. It also drives components with made-up left-button
 * mouse events. render is renderAtScale at scale 1. differingPixels reads the stored pixel words,
 * so premultiplied values must match exactly.
 */
#include "ControlTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace qv::test
{
namespace
{
// Reads the pixel word exactly as stored, without unpremultiplying. This assumes the image is
// ARGB.
std::uint32_t rawPixel (const juce::Image::BitmapData& data, int x, int y)
{
    return reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y))->getNativeARGB();
}
} // namespace

juce::Image render (juce::Component& c, juce::Colour background)
{
    return renderAtScale (c, 1.0f, background);
}

juce::Image renderAtScale (juce::Component& c, float scale, juce::Colour background)
{
    // The sizes are rounded: a 105 x 45 component at scale 1.25 gives 131 x 56 pixels.
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float)c.getWidth() * scale),
                       juce::roundToInt ((float)c.getHeight() * scale), true);
    juce::Graphics g (image);
    g.fillAll (background);
    // The transform is added after the fill, so the background covers the whole image whatever the
    // scale.
    g.addTransform (juce::AffineTransform::scale (scale));
    // The true argument ignores the component's own alpha level.
    c.paintEntireComponent (g, true);
    return image;
}

juce::Image frameOf (const juce::Image& strip, int k, int frameHeight)
{
    // Frame k covers rows k * frameHeight onwards: frame 2 of 64-pixel frames starts at row 128.
    return strip.getClippedImage ({ 0, k * frameHeight, strip.getWidth(), frameHeight });
}

juce::Image expectedPicture (const juce::Image& picture, int passes, bool overWhite, juce::Colour background)
{
    juce::Image image (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (background);
    // Opaque white hides the background completely.
    if (overWhite)
        g.fillAll (juce::Colours::white);
    // Each pass composites the picture again, so semi-transparent pixels build up. Zero passes
    // leave only the background.
    for (int i = 0; i < passes; ++i)
        g.drawImageAt (picture, 0, 0);
    return image;
}

int differingPixels (const juce::Image& a, const juce::Image& b)
{
    // Both images' bounds start at the origin, so this compares their sizes.
    if (a.getBounds() != b.getBounds())
        return -1;

    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    int n = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            n += rawPixel (da, x, y) != rawPixel (db, x, y) ? 1 : 0;
    return n;
}

juce::Rectangle<int> inkBounds (const juce::Image& image)
{
    juce::Rectangle<int> ink;
    bool any = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                // The first ink pixel becomes the rectangle; each later one widens it.
                ink = any ? ink.getUnion (pixel) : pixel;
                any = true;
            }
    return ink;
}

juce::MouseEvent mouseEventAt (juce::Component& c, juce::Point<int> at, juce::Point<int> downAt, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    // The component is both the event's component and its originator. The click count is 1, and
    // the press and event times are the same.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at.toFloat(),
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, downAt.toFloat(), now, 1, dragged);
}

void dragFromTo (juce::Component& c, juce::Point<int> from, juce::Point<int> to)
{
    // The handlers are called directly, so the Desktop's hit testing and pointer tracking take no
    // part.
    c.mouseDown (mouseEventAt (c, from, from, false));
    c.mouseDrag (mouseEventAt (c, to, from, true));
    c.mouseUp (mouseEventAt (c, to, from, true));
}

void click (juce::Button& b)
{
    // Off screen the framework never sees the pointer over the button, so the press is given
    // as the state it would leave.
    b.setState (juce::Button::buttonDown);
    const juce::Point<int> centre (b.getWidth() / 2, b.getHeight() / 2);
    // The cast reaches mouseUp through Component, which dispatches to Button's own override.
    static_cast<juce::Component&> (b).mouseUp (mouseEventAt (b, centre, centre, false));
}
} // namespace qv::test
