#include "ImageToggle.h"

#include "ImageDrawing.h"

namespace qv::controls
{
void ImageToggle::setUpToggle (assets::Index asset)
{
    const auto& info = assets::catalog[asset];

    offImage = assets::load (asset);
    onImage = assets::load (asset);
    strip2x = DoubleDensityImage (asset);
    button.setSize (info.width, info.frameHeight);
}

void ImageToggle::setButtonValue (double v)
{
    button.setToggleState (v == 1.0, juce::dontSendNotification);
    value = v;
}

void ImageToggle::flip()
{
    setButtonValue (value == 0.0 ? 1.0 : 0.0);
}

void ImageToggle::drawState (juce::Graphics& g)
{
    // The strip is W x 2H with the off frame on top: the on frame is shown by shifting it up.
    if (button.getToggleState())
    {
        const auto picture = strip2x.choose (g, onImage);
        drawImageWithinOwnSize (g, picture, -picture.logicalHeight() / 2);
    }
    else
        drawImageWithinOwnSize (g, strip2x.choose (g, offImage), 0);
}
} // namespace qv::controls
