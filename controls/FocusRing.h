#pragma once

// A thin frame around the control that the Tab key gave the focus to, so that a keyboard user
// sees where the keys go. It hides itself as soon as the focus moves by any other means, so the
// mouse never brings it up. It takes no clicks and is no part of the accessibility tree.

#include <juce_gui_basics/juce_gui_basics.h>

namespace qv::controls
{
class FocusRing final : public juce::Component, private juce::FocusChangeListener
{
public:
    FocusRing();
    ~FocusRing() override;

    // Frames target, a component under the same parent or deeper; nullptr hides the ring.
    void follow (juce::Component* target);

    void paint (juce::Graphics& g) override;

private:
    void globalFocusChanged (juce::Component* focused) override;

    juce::Component::SafePointer<juce::Component> framed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusRing)
};
} // namespace qv::controls
