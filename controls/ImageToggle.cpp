#include "ImageToggle.h"

#include "ImageDrawing.h"

namespace qv::controls
{
void ImageToggle::setUpToggle (assets::Index asset)
{
    const auto& info = assets::catalog[asset];

    offImage = assets::load (asset);
    onImage = assets::load (asset);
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

void ImageToggle::drawState (juce::Graphics& g) const
{
    // The strip is W x 2H with the off frame on top: the on frame is shown by shifting it up.
    if (button.getToggleState())
        drawImageWithinOwnSize (g, onImage, -onImage.getHeight() / 2);
    else
        drawImageWithinOwnSize (g, offImage, 0);
}
} // namespace qv::controls
