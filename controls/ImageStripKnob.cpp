#include "ImageStripKnob.h"

#include "ImageDrawing.h"

#include <cmath>

namespace qv::controls
{
void ImageStripKnob::setUpStrip (assets::Index asset, Turning turning)
{
    // The framework's text box is never seen; as an editable label it would take the Tab key.
    slider.setTextBoxIsEditable (false);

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

juce::String ImageStripKnob::describeValue() const
{
    return valueText != nullptr ? valueText() : juce::String (value);
}

void ImageStripKnob::setValueByUser (double x)
{
    const double previous = value;
    setKnobValue (x);
    if (value == previous)
        return;

    // The framework tells the listeners only when its own value moves, and it keeps that value on
    // its interval grid: starting from the far end of the range makes sure it moves.
    const double farEnd = value > (minimum + maximum) * 0.5 ? minimum : maximum;
    slider.setValue (farEnd, juce::dontSendNotification);
    slider.setValue (value, juce::sendNotificationSync);
}

double ImageStripKnob::userStep() const noexcept
{
    // A hundredth is the last digit the percent labels show.
    return (maximum - minimum) / (detents > 0 ? detents : 100);
}

bool ImageStripKnob::stepByKey (const juce::KeyPress& key)
{
    int direction = 0;
    if (key == juce::KeyPress::upKey || key == juce::KeyPress::rightKey)
        direction = 1;
    else if (key == juce::KeyPress::downKey || key == juce::KeyPress::leftKey)
        direction = -1;
    else
        return false;

    const double step = userStep();
    if (detents > 0)
    {
        // The middle of the next position, so that a value read back as a float stays in it; the
        // last position is the maximum alone.
        const int here = value >= maximum ? detents : static_cast<int> ((value - minimum) / step);
        const int next = juce::jlimit (0, detents, here + direction);
        if (next != here)
            setValueByUser (next == detents ? maximum : minimum + (next + 0.5) * step);
        return true;
    }

    // To the next hundredth, counting a value that is a float's width off one as on it.
    const double units = (value - minimum) / step;
    const double nearest = std::round (units);
    const double here = std::abs (units - nearest) < 1.0e-4 ? nearest : units;
    setValueByUser (minimum + (direction > 0 ? std::floor (here) + 1.0 : std::ceil (here) - 1.0) * step);
    return true;
}
} // namespace qv::controls
