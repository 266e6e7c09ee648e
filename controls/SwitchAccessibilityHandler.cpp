/*
 * Presents a Button to screen readers as a checkable switch: an On or Off text, press and toggle
 * actions that both trigger a click, and a checked state while the toggle is on. Each of these
 * reads the button directly, so it follows setButtonValue as well as clicks.
 */
#include "SwitchAccessibilityHandler.h"

namespace qv::controls
{
namespace
{
class SwitchValue final : public juce::AccessibilityTextValueInterface
{
public:
    explicit SwitchValue (juce::Button& b)
        : button (b)
    {
    }

    // The text cannot be set; a screen reader changes the switch only through the click actions.
    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override { return button.getToggleState() ? "On" : "Off"; }
    void setValueAsString (const juce::String&) override { }

private:
    juce::Button& button;
};

juce::AccessibilityActions clickActions (juce::Button& button)
{
    // The framework's own keyboard click: the same clicked() and listeners as a mouse click.
    const auto click = [&button] { button.triggerClick(); };
    return juce::AccessibilityActions()
        .addAction (juce::AccessibilityActionType::press, click)
        .addAction (juce::AccessibilityActionType::toggle, click);
}
} // namespace

SwitchAccessibilityHandler::SwitchAccessibilityHandler (juce::Button& b, juce::AccessibilityRole switchRole)
    : juce::AccessibilityHandler (b, switchRole, clickActions (b), { std::make_unique<SwitchValue> (b) })
    , button (b)
{
}

juce::AccessibleState SwitchAccessibilityHandler::getCurrentState() const
{
    // Every switch is checkable; checked is added only while the toggle state is on.
    const auto state = juce::AccessibilityHandler::getCurrentState().withCheckable();
    return button.getToggleState() ? state.withChecked() : state;
}
} // namespace qv::controls
