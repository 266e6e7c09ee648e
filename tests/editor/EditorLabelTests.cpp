// The labels show every text that the editor can put in them whole, and texts that fit the
// framework's own layout look exactly as the framework draws them.
#include "EditorTestSupport.h"

#include "controls/QVLookAndFeel.h"
#include "editor/EditorText.h"

using Editor = QVPluginAudioProcessorEditor;
using namespace qv::editor;

namespace
{
using Labels = EditorTest;

QVLookAndFeel& lookAndFeel()
{
    auto* lnf = dynamic_cast<QVLookAndFeel*> (Editor::getSharedLookAndFeel());
    if (lnf == nullptr)
        throw std::runtime_error ("the editor's look and feel is not QVLookAndFeel");
    return *lnf;
}

// The glyphs the look and feel draws for the label's text, as text, and where they lie.
struct DrawnText
{
    juce::String text;
    juce::Rectangle<float> bounds;
};

DrawnText drawnText (juce::Label& label)
{
    const auto layout = lookAndFeel().layoutLabelText (label);
    const auto& area = layout.area;
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (layout.font, label.getText(), (float)area.getX(), (float)area.getY(), (float)area.getWidth(),
                          (float)area.getHeight(), label.getJustificationType(),
                          layout.refitted ? 1
                                          : juce::jmax (1, (int)((float)area.getHeight() / layout.font.getHeight())),
                          layout.refitted ? 1.0f : label.getMinimumHorizontalScale());
    DrawnText drawn { {}, glyphs.getBoundingBox (0, -1, true) };
    for (int i = 0; i < glyphs.getNumGlyphs(); ++i)
        drawn.text += juce::String::charToString (glyphs.getGlyph (i).getCharacter());
    return drawn;
}

juce::Image render (juce::Label& label, bool asJuceDraws)
{
    juce::Image image (juce::Image::ARGB, label.getWidth(), label.getHeight(), true);
    juce::Graphics g (image);
    if (asJuceDraws)
        lookAndFeel().LookAndFeel_V2::drawLabel (g, label);
    else
        lookAndFeel().drawLabel (g, label);
    return image;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

juce::StringArray syncedTexts()
{
    juce::StringArray texts;
    for (int step = 0; step <= 6; ++step)
        for (bool triplet : { false, true })
            for (bool dotted : { false, true })
                texts.add (syncedDelayText (step / 6.0, triplet, dotted));
    return texts;
}

// Everything the constructor, the refresh and the link view write into each kind of label.
juce::StringArray percentTexts()
{
    juce::StringArray texts;
    for (int i = 0; i <= 1000; ++i)
        texts.add (percentText (i / 1000.0)), texts.add (separatedPercentText (i / 1000.0));
    return texts;
}

juce::StringArray delayTexts()
{
    auto texts = percentTexts();
    for (int i = 0; i <= 10000; ++i)
        texts.add (freeDelayText (i / 10000.0));
    texts.addArray (syncedTexts());
    return texts;
}

juce::StringArray decibelTexts()
{
    juce::StringArray texts;
    for (int i = 0; i <= 240; ++i)
        texts.add (decibelText (i / 240.0));
    return texts;
}

juce::StringArray tempoTexts()
{
    juce::StringArray texts { "120.00 BPM" };
    for (int bpm = 0; bpm <= 999; ++bpm)
        texts.add (tempoText (bpm)), texts.add (tempoText (bpm + 0.88)), texts.add (tempoText (bpm + 0.99));
    return texts;
}

juce::StringArray signatureTexts()
{
    juce::StringArray texts { "4/4 SIGN" };
    for (int numerator = 1; numerator <= 32; ++numerator)
        for (int denominator : { 1, 2, 4, 8, 16, 32 })
            texts.add (signatureText (numerator, denominator));
    return texts;
}

juce::StringArray summaryTexts()
{
    auto sides = syncedTexts();
    sides.add ("Free");
    juce::StringArray texts { "D: Free", summaryText ({}, {}) };
    for (const auto& left : sides)
        for (const auto& right : sides)
            texts.add (summaryText (left, right));
    return texts;
}

struct LabelTexts
{
    juce::Label* label;
    juce::StringArray texts;
};

std::vector<LabelTexts> everyLabel (Editor& e)
{
    const auto percents = percentTexts(), delays = delayTexts(), decibels = decibelTexts();
    return { { e.delayDisplay.get(), delays },
             { e.delayDisplayB.get(), delays },
             { e.feedbackDisplay.get(), percents },
             { e.feedbackDisplayB.get(), percents },
             { e.panDisplay.get(), percents },
             { e.panDisplayB.get(), percents },
             { e.frequencyDisplay.get(), percents },
             { e.frequencyDisplayB.get(), percents },
             { e.resonanceDisplay.get(), percents },
             { e.resonanceDisplayB.get(), percents },
             { e.dryWetDisplay.get(), percents },
             { e.dryWetDisplayB.get(), percents },
             { e.outputDisplay.get(), decibels },
             { e.outputDisplayB.get(), decibels },
             { e.tempoLabel.get(), tempoTexts() },
             { e.signatureLabel.get(), signatureTexts() },
             { e.delaySummaryLabel.get(), summaryTexts() } };
}

TEST_F (Labels, EveryTextTheEditorWritesIsDrawnWholeInsideItsLabel)
{
    auto& e = open();
    for (auto& [label, texts] : everyLabel (e))
    {
        SCOPED_TRACE (label->getName() + " at " + label->getBounds().toString());
        int cut = 0, outside = 0;
        for (const auto& text : texts)
        {
            label->setText (text, juce::dontSendNotification);
            const auto drawn = drawnText (*label);
            if (drawn.text.removeCharacters (" ") != text.removeCharacters (" ") && ++cut < 4)
                ADD_FAILURE() << "\"" << text << "\" is drawn as \"" << drawn.text << "\"";
            if (! label->getLocalBounds().toFloat().contains (drawn.bounds) && ++outside < 4)
                ADD_FAILURE() << "\"" << text << "\" reaches outside the label: " << drawn.bounds.toString();
        }
        EXPECT_EQ (cut, 0);
        EXPECT_EQ (outside, 0);
    }
}

// Texts that the framework's layout holds at full width keep every pixel; those it would squeeze
// or cut are refitted.
TEST_F (Labels, TextsThatFitAreDrawnAsTheFrameworkDrawsThem)
{
    auto& e = open();
    const struct
    {
        juce::Label* label;
        const char* text;
        bool fits;
    } cases[] = {
        { e.feedbackDisplay.get(), "0.0%", true },
        { e.dryWetDisplayB.get(), "50.0 %", false },
        { e.outputDisplay.get(), "0.0db", true },
        { e.delayDisplay.get(), "1/8T.", true },
        { e.tempoLabel.get(), "120.00 BPM", false },
        { e.signatureLabel.get(), "Sig: 4/4", true },
        { e.delayDisplay.get(), "1000.0ms", false },
        { e.delayDisplayB.get(), "350.0ms", false },
        { e.outputDisplayB.get(), "-12.0db", false },
        { e.panDisplay.get(), "100.0 %", false },
        { e.delaySummaryLabel.get(), "D:1/64T. - 1/64T.", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        c.label->setText (c.text, juce::dontSendNotification);
        EXPECT_EQ (lookAndFeel().layoutLabelText (*c.label).refitted, ! c.fits);
        EXPECT_EQ (samePixels (render (*c.label, false), render (*c.label, true)), c.fits);
    }
}
} // namespace
