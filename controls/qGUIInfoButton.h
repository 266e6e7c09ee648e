#pragma once

// An invisible click area over the logo of the background; the editor opens and closes the
// about panel with it.

#include <juce_gui_basics/juce_gui_basics.h>

class qGUIInfoButton : public juce::Button
{
public:
    qGUIInfoButton();
    ~qGUIInfoButton() override;

protected:
    void paintButton (juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIInfoButton)
};
