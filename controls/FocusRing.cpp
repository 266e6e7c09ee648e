/*
 * The ring listens to the desktop's focus changes from construction to destruction. follow maps a
 * target's bounds into the ring's parent and grows them by two pixels on each side, and any focus
 * change that lands elsewhere hides it again.
 */
#include "FocusRing.h"

namespace qv::controls
{
FocusRing::FocusRing()
{
    setInterceptsMouseClicks (false, false);
    setAccessible (false);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

FocusRing::~FocusRing()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void FocusRing::follow (juce::Component* target)
{
    // Stored before the checks, so passing nullptr also clears what the ring frames.
    framed = target;
    if (target == nullptr || getParentComponent() == nullptr)
    {
        setVisible (false);
        return;
    }
    // The target's bounds are in its own parent's space; getLocalArea maps them into the ring's
    // parent, whatever depth the target sits at.
    setBounds (getParentComponent()->getLocalArea (target->getParentComponent(), target->getBounds()).expanded (2));
    toFront (false);
    setVisible (true);
}

void FocusRing::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xB0394A4F));
    g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (0.5f), 2.5f, 1.0f);
}

void FocusRing::globalFocusChanged (juce::Component* focused)
{
    // The SafePointer reads null once the framed component is deleted, so any focus change then
    // hides the ring.
    if (focused != framed.getComponent())
        follow (nullptr);
}
} // namespace qv::controls
