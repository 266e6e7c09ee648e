#pragma once

// What the ten image-strip sliders share: their own value and range beside the framework
// slider's, the frame that follows that value, the knob drag and the painting. Each named
// class derives from juce::Slider and from this, and forwards its overrides here.

#include "Assets.h"
#include "DoubleDensityImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace qv::controls
{
class ImageStripKnob
{
public:
    int frameOffset = 0; // where the strip is drawn: -(frame index * frameHeight)
    int lastFrame = 0; // highest frame index; the strip holds lastFrame + 1 frames
    int frameHeight = 0;
    double minimum = 0.0;
    double maximum = 1.0;
    double interval = 0.0001; // the framework slider's step, for the two knobs only
    double value = 0.0; // always within minimum ... maximum; the editor reads it
    double halfSweepDegrees = 128.0;
    juce::Image strip;

    // The one way to move the drawn frame. The framework slider is given x as it is, without
    // telling its listeners.
    void setKnobValue (double x);

    // What a screen reader reads as the value: the owner's text for it, or else the number.
    std::function<juce::String()> valueText;
    juce::String describeValue() const;

    // A change by the user that does not come from a drag (the arrow keys, a screen reader): the
    // value and frame first, then the slider's listeners, so that they read the new value.
    void setValueByUser (double x);

    // One step of the arrow keys and of a screen reader's increment.
    double userStep() const noexcept;

    ImageStripKnob (const ImageStripKnob&) = delete;
    ImageStripKnob& operator= (const ImageStripKnob&) = delete;

protected:
    enum class Turning
    {
        byEditorOnly, // a display
        byMouse // a knob: rotary style, framework range minimum ... maximum in interval steps
    };

    enum class Passes
    {
        single,
        doubled // the same draw again: semi-transparent edges come out more opaque
    };

    explicit ImageStripKnob (juce::Slider* owner) noexcept
        : slider (*owner)
    {
    }
    ~ImageStripKnob() = default;

    // Called from the owner's constructor body, where the resize it causes reaches the owner's
    // own resized() (which does nothing) and not the framework slider's layout.
    void setUpStrip (assets::Index asset, Turning turning);

    // From the 2x strip where the context's pixels are finer than the logical ones.
    void drawFrame (juce::Graphics& g, Passes passes);
    void drawFrameWhole (juce::Graphics& g);

    // The framework slider's own drag first, then the angle of the mouse around the frame's
    // centre sets the value.
    void knobDrag (const juce::MouseEvent& e);

    // Up and right turn one step up, down and left one step down; false for any other key.
    bool stepByKey (const juce::KeyPress& key);

    // Positions a knob clicks into (0 ... detents); 0 for a continuous knob.
    int detents = 0;

private:
    juce::Slider& slider;
    DoubleDensityImage strip2x;
};
} // namespace qv::controls
