#include "FilterShape.h"

namespace qv::controls
{
FilterShape::FilterShape (juce::Component* owner, PassBand band, juce::Colour fill, juce::Colour line,
                          float initialLineValue) noexcept
    : fillColour (fill)
    , lineColour (line)
    , lineValue (initialLineValue)
    , component (*owner)
    , passBand (band)
{
}

void FilterShape::takeAreaFromBounds()
{
    areaWidth = static_cast<float> (component.getWidth());
    areaHeight = static_cast<float> (component.getHeight());
}

void FilterShape::updateShape()
{
    const float w = areaWidth, h = areaHeight;

    lineY = h * lineValue;

    // Up to a quarter the curve's end runs down the edge; beyond, the whole roll-off moves
    // inwards, by up to three quarters of (w - h).
    if (cutoffValue < 0.25f)
    {
        curveShift = 0.0f;
        curveEndY = static_cast<float> (static_cast<double> (h) * 4.0 * static_cast<double> (cutoffValue));
    }
    else
    {
        curveEndY = h;
        curveShift = static_cast<float> ((w - h) * (0.25 - cutoffValue));
    }

    // x of the roll-off and of the edge the pass band starts from.
    const bool lowPass = passBand == PassBand::fromLeft;
    const float rollOffX = lowPass ? w + curveShift : -curveShift;
    const float flatEdgeX = lowPass ? 0.0f : w;

    shapePath.clear();
    shapePath.startNewSubPath (flatEdgeX, h);
    shapePath.lineTo (flatEdgeX, 0.0f);
    shapePath.quadraticTo (rollOffX, 0.0f, rollOffX, curveEndY);
    shapePath.lineTo (rollOffX, h);
    shapePath.closeSubPath();

    linePath.clear();
    linePath.startNewSubPath (w, lineY);
    linePath.lineTo (0.0f, lineY);

    component.repaint();
}

void FilterShape::paintShape (juce::Graphics& g) const
{
    if (! drawEnabled)
        return;

    g.setColour (fillColour);
    g.fillPath (shapePath);

    g.setColour (outlineColour);
    g.strokePath (shapePath,
                  juce::PathStrokeType (outlineThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour (lineColour);
    g.strokePath (linePath,
                  juce::PathStrokeType (lineThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::square));
}
} // namespace qv::controls
