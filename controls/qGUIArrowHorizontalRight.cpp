/*
 * Draws the arrow from a cached size: resized stores the width and height, and setArrowValue turns
 * a share into a tip position and repaints.
 */
#include "qGUIArrowHorizontalRight.h"

qGUIArrowHorizontalRight::qGUIArrowHorizontalRight()
{
    setSize (135, 20);
}

qGUIArrowHorizontalRight::~qGUIArrowHorizontalRight() = default;

void qGUIArrowHorizontalRight::setArrowValue (float v)
{
    // Example: width 135 and v 0.5 give 67.5, truncated to 67.
    arrowLength = static_cast<int> (static_cast<float> (areaWidth) * v);
    repaint();
}

void qGUIArrowHorizontalRight::paint (juce::Graphics& g)
{
    const float y = static_cast<float> (areaHeight) * 0.5f;

    juce::Path arrow;
    // The head's width and length are both twice the line thickness.
    arrow.addArrow ({ 0.0f, y, static_cast<float> (arrowLength), y }, thickness, 2.0f * thickness, 2.0f * thickness);

    g.setColour (arrowColour);
    g.fillPath (arrow);
}

void qGUIArrowHorizontalRight::resized()
{
    areaWidth = getWidth();
    areaHeight = getHeight();
}
