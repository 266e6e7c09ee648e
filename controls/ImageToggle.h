#pragma once

// What the twelve two-state switches share: their own numeric value, the two images, the flip
// on a click and the picture, which follows the toggle state alone (never hover or press).
// Each named class derives from juce::Button and from this, and forwards its overrides here.

#include "Assets.h"
#include "DoubleDensityImage.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace qv::controls
{
class ImageToggle
{
public:
    double value = 0.0; // 1.0 is on, anything else is shown as off; the editor reads it
    juce::Image offImage;
    juce::Image onImage; // the same two-state strip: the state picks the frame by position

    // Sets the picture and the value without calling any listener; only exactly 1.0 is on.
    void setButtonValue (double v);

    ImageToggle (const ImageToggle&) = delete;
    ImageToggle& operator= (const ImageToggle&) = delete;

protected:
    explicit ImageToggle (juce::Button* owner) noexcept
        : button (*owner)
    {
    }
    ~ImageToggle() = default;

    // Called from the owner's constructor body.
    void setUpToggle (assets::Index asset);

    // What a click does before the framework calls the listeners: only 0.0 turns on.
    void flip();

    // From the 2x strip where the context's pixels are finer than the logical ones.
    void drawState (juce::Graphics& g);

private:
    juce::Button& button;
    DoubleDensityImage strip2x;
};
} // namespace qv::controls
