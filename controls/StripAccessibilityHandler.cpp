/*
 * Lets screen readers read and set an ImageStripKnob. The value interface reports the strip's
 * value, text and own range, and passes numeric changes to setValueByUser. A knob takes the slider
 * role and can be set; a display takes the progress-bar role and is read-only.
 */
#include "StripAccessibilityHandler.h"

namespace qv::controls
{
namespace
{
class StripValue final : public juce::AccessibilityValueInterface
{
public:
    StripValue (ImageStripKnob& s, bool readOnly)
        : strip (s)
        , isDisplay (readOnly)
    {
    }

    bool isReadOnly() const override { return isDisplay; }
    double getCurrentValue() const override { return strip.value; }
    juce::String getCurrentValueAsString() const override { return strip.describeValue(); }

    void setValue (double newValue) override
    {
        // Checked here as well, so a display ignores a write even if one arrives.
        if (! isDisplay)
            strip.setValueByUser (newValue);
    }

    // The texts carry units and note names; a screen reader sets numbers.
    void setValueAsString (const juce::String&) override { }

    // The strip's own minimum ... maximum rather than the framework slider's range, stepping by
    // userStep.
    AccessibleValueRange getRange() const override { return { { strip.minimum, strip.maximum }, strip.userStep() }; }

private:
    ImageStripKnob& strip;
    const bool isDisplay;
};
} // namespace

StripAccessibilityHandler::StripAccessibilityHandler (juce::Slider& slider, ImageStripKnob& strip, Use use)
    : juce::AccessibilityHandler (
        slider, use == Use::knob ? juce::AccessibilityRole::slider : juce::AccessibilityRole::progressBar, {},
        { std::make_unique<StripValue> (strip, use == Use::display) })
{
}
} // namespace qv::controls
