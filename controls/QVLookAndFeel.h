#pragma once

// The editor's look and feel: JUCE's V2 look, with the typeface names the editor asks for
// resolved to fonts compiled into the plug-in. JUCE matches typefaces by family name alone and
// Linux has neither "Verdana" nor "Arial", so without this both would silently become whatever
// default sans-serif font the machine happens to have.
//
// JUCE resolves every font through the default look and feel, so this only takes effect once
// it is made the default (juce::LookAndFeel::setDefaultLookAndFeel), as the editor does with
// its one shared instance.

#include <juce_gui_basics/juce_gui_basics.h>

class QVLookAndFeel : public juce::LookAndFeel_V2
{
public:
    QVLookAndFeel();
    ~QVLookAndFeel() override;

    // "Verdana" gives DejaVu Sans (the free face closest to it, with its wide letters and tall
    // lower case), "Arial" gives Liberation Sans (metric-compatible); bold requests get the bold
    // face. Other names go to the framework as usual.
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    // A one-line label draws as JUCE's V2 look draws it while its text fits the text area at full
    // width.
    // A longer text gets the label's whole inner width and, where that is not enough, a font
    // first narrowed a little and then made smaller: a label always shows its whole text.
    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    struct LabelTextLayout
    {
        juce::Font font;
        juce::Rectangle<int> area;
        bool refitted; // false: JUCE's own drawing
    };
    LabelTextLayout layoutLabelText (juce::Label& label);

private:
    juce::Typeface::Ptr verdanaRegular, verdanaBold, arialRegular, arialBold;

    // No leak detector: the shared instance lives as long as the module and would be reported.
    JUCE_DECLARE_NON_COPYABLE (QVLookAndFeel)
};
