#pragma once

// What the low-pass and high-pass filter graphics share: their public inputs and colours, the
// shape and line built from them, and the painting. The high-pass shape is the low-pass shape
// mirrored left to right. Each named class derives from juce::Component and from this.

#include <juce_gui_basics/juce_gui_basics.h>

namespace qv::controls
{
class FilterShape
{
public:
    juce::Colour fillColour;
    juce::Colour outlineColour;
    juce::Colour lineColour;
    float lineY = 0.0f; // computed: y of the horizontal line
    float curveEndY = 0.0f; // computed: where the roll-off curve ends
    float curveShift = 0.0f; // computed: horizontal shift of the roll-off, 0 or negative
    float lineValue = 0.0f; // input: height of the line as a share of the height
    float cutoffValue = 0.0f; // input: position of the roll-off, 0 to 1
    bool drawEnabled = false; // nothing is drawn while false
    float areaWidth = 150.0f;
    float areaHeight = 61.0f;
    float outlineThickness = 1.0f;
    float lineThickness = 1.0f;
    juce::Path shapePath;
    juce::Path linePath;

    // Rebuilds both paths from the inputs and the area, and repaints. A resize alone does not.
    void updateShape();

    FilterShape (const FilterShape&) = delete;
    FilterShape& operator= (const FilterShape&) = delete;

protected:
    enum class PassBand
    {
        fromLeft, // low-pass: flat from the left edge, rolling off at the right
        fromRight // high-pass
    };

    FilterShape (juce::Component* owner, PassBand band, juce::Colour fill, juce::Colour line,
                 float initialLineValue) noexcept;
    ~FilterShape() = default;

    void takeAreaFromBounds();
    void paintShape (juce::Graphics& g) const;

private:
    juce::Component& component;
    PassBand passBand;
};
} // namespace qv::controls
