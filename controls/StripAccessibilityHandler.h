#pragma once

// What a screen reader finds in an image-strip slider: a knob the user turns, with its value
// text and a step for increments, or a display that only shows a value.

#include "ImageStripKnob.h"

namespace qv::controls
{
class StripAccessibilityHandler final : public juce::AccessibilityHandler
{
public:
    enum class Use
    {
        knob,
        display
    };

    StripAccessibilityHandler (juce::Slider& slider, ImageStripKnob& strip, Use use);
};
} // namespace qv::controls
