#include "ImageStripKnob.h"

#include "ImageDrawing.h"

#include <cmath>

namespace qv::controls
{
void ImageStripKnob::setUpStrip (assets::Index asset, Turning turning)
{
    const auto& info = assets::catalog[asset];

    strip = assets::load (asset);
    strip2x = DoubleDensityImage (asset);
    slider.setSize (info.width, info.frameHeight);

    if (turning == Turning::byMouse)
    {
        slider.setSliderStyle (juce::Slider::Rotary);
        slider.setRange (minimum, maximum, interval);
    }

    lastFrame = info.lastFrame();
    frameHeight = info.frameHeight;
}

void ImageStripKnob::setKnobValue (double x)
{
    // Written as "not above the minimum" so that a NaN lands on the minimum too: the value
    // must stay within the range, and the frame index below must stay defined.
    value = ! (x > minimum) ? minimum : (x >= maximum ? maximum : x);

    // Truncated, not rounded: frame k covers k / N up to (k + 1) / N, frame N only the maximum.
    const auto frame = static_cast<int> ((value - minimum) / (maximum - minimum) * lastFrame);
    frameOffset = -(frame * frameHeight);

    slider.repaint();
    slider.setValue (x, juce::dontSendNotification);
}

void ImageStripKnob::drawFrame (juce::Graphics& g, Passes passes)
{
    const auto picture = strip2x.choose (g, strip);
    drawImageWithinOwnSize (g, picture, frameOffset);

    if (passes == Passes::doubled)
        drawImageWithinOwnSize (g, picture, frameOffset);
}

void ImageStripKnob::drawFrameWhole (juce::Graphics& g)
{
    drawWholeImage (g, strip2x.choose (g, strip), frameOffset);
}

void ImageStripKnob::knobDrag (const juce::MouseEvent& e)
{
    // Qualified, so that this is the framework's handler and not the owner's override. It may
    // notify the slider's listeners, who then still see the value of the previous drag event.
    slider.juce::Slider::mouseDrag (e);

    // One centre (c, c) for both axes, taken from the frame height; u grows upwards.
    const double c = frameHeight * 0.5;
    const int x = e.x;
    const int u = frameHeight - e.y;

    // Clockwise from straight down. The addend keeps the divisor off zero when the mouse is
    // level with the centre. The factor is 3.1415926, not a more exact pi: the value that each
    // mouse position gives depends on it.
    double angle = std::atan ((x - c) / (u - c + 0.00000001)) * 180.0 / 3.1415926;

    if (u > c)
        angle += 180.0;

    if (x > c && u < c)
        angle += 360.0;

    // The dead zones either side of straight down clamp to the ends of the range.
    const double sweep = 2.0 * halfSweepDegrees;
    const double dead = (360.0 - sweep) * 0.5;
    setKnobValue (minimum + (angle - dead) * (maximum - minimum) / sweep);
}
} // namespace qv::controls
