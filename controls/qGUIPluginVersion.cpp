/*
 * Makes a read-only version label as the only child and keeps it at a fixed 80 x 20 in the top
 * left corner.
 */
#include "qGUIPluginVersion.h"

qGUIPluginVersion::qGUIPluginVersion()
{
    // The owner is expected to overwrite this initial text.
    versionLabel = std::make_unique<juce::Label> ("new label", "R1.0.0");
    addAndMakeVisible (versionLabel.get());
    versionLabel->setFont (juce::Font ("Verdana", 16.6f, juce::Font::plain));
    versionLabel->setJustificationType (juce::Justification::centredLeft);
    versionLabel->setEditable (false, false, false);
    versionLabel->setColour (juce::Label::textColourId, juce::Colour (0xFFFBFBFB));
    // The text editor colours take effect only when an editor opens, and the setEditable call
    // above forbids that.
    versionLabel->setColour (juce::TextEditor::textColourId, juce::Colour (0xFF000000));
    versionLabel->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    // This matches the label's fixed bounds, so at this size nothing is clipped.
    setSize (80, 20);
}

qGUIPluginVersion::~qGUIPluginVersion() = default;

// Always 80 x 20, whatever size the owner gives: a narrower owner clips the text's right end.
void qGUIPluginVersion::resized()
{
    versionLabel->setBounds (0, 0, 80, 20);
}
