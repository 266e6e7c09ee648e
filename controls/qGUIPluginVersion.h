#pragma once

// The version text on the about panel: a framework label whose text the owner writes.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class qGUIPluginVersion : public juce::Component
{
public:
    qGUIPluginVersion();
    ~qGUIPluginVersion() override;

    void resized() override;

    std::unique_ptr<juce::Label> versionLabel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (qGUIPluginVersion)
};
