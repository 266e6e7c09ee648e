// The labels show every text that the editor can put in them whole, and texts that fit the
// framework's own layout look exactly as the framework draws them.
#include "EditorTestSupport.h"

#include "controls/QVLookAndFeel.h"
#include "editor/EditorText.h"

#include <map>
#include <utility>
#include <vector>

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

// A software renderer that also keeps the glyphs drawn through it and the font of each.
class GlyphRecorder final : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using juce::LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override
    {
        glyphs.push_back ({ glyphNumber, getFont().getTypefacePtr() });
        juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
    }

    std::vector<std::pair<int, juce::Typeface::Ptr>> glyphs;
};

// The character a typeface draws as a glyph, for the characters labels hold and the ellipsis the
// framework puts in place of a cut; '?' for any other.
juce::juce_wchar characterOf (juce::Typeface& typeface, int glyph)
{
    static std::map<juce::Typeface*, std::map<int, juce::juce_wchar>> characters;
    auto& known = characters[&typeface];
    if (known.empty())
    {
        juce::String all = juce::String::charToString (0x2026);
        for (juce::juce_wchar c = 0x21; c < 0x7f; ++c)
            all += juce::String::charToString (c);
        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        typeface.getGlyphPositions (all, glyphs, offsets);
        for (int i = 0; i < glyphs.size(); ++i)
            known.emplace (glyphs[i], all[i]);
    }
    const auto found = known.find (glyph);
    return found != known.end() ? found->second : '?';
}

// What the look and feel (or JUCE's V2 look it builds on) draws for a label, drawn with room
// around it: the glyphs it draws, as text (spaces are not drawn), and the bounds of every pixel it
// inks, in the label's coordinates.
struct Drawing
{
    juce::String text;
    juce::Rectangle<int> ink;
};

Drawing draw (juce::Label& label, bool asJuceDraws = false)
{
    const int margin = label.getHeight();
    juce::Image image (juce::Image::ARGB, label.getWidth() + 2 * margin, label.getHeight() + 2 * margin, true);
    GlyphRecorder recorder (image);
    {
        juce::Graphics g (recorder);
        g.setOrigin ({ margin, margin });
        if (asJuceDraws)
            lookAndFeel().LookAndFeel_V2::drawLabel (g, label);
        else
            lookAndFeel().drawLabel (g, label);
    }

    Drawing drawn;
    for (const auto& [glyph, typeface] : recorder.glyphs)
        drawn.text += juce::String::charToString (typeface != nullptr ? characterOf (*typeface, glyph) : '?');

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    juce::RectangleList<int> inked;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (pixels.getPixelColour (x, y).getAlpha() != 0)
                inked.addWithoutMerging ({ x - margin, y - margin, 1, 1 });
    drawn.ink = inked.getBounds();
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

// The drawing sees the two faults: the framework's own look cuts a text too long for its label,
// and a font taller than the label inks above and below it.
TEST_F (Labels, TheDrawingShowsACutTextAndInkOutsideTheLabel)
{
    open(); // makes the shared look and feel
    juce::Label label;
    label.setFont (juce::Font ("Verdana", 11.0f, juce::Font::plain));
    label.setBounds (0, 0, 30, 16);
    label.setText ("1000.0ms", juce::dontSendNotification);
    const auto cut = draw (label, true);
    EXPECT_NE (cut.text, "1000.0ms");
    EXPECT_EQ (draw (label).text, "1000.0ms") << "this look and feel refits it";

    label.setBounds (0, 0, 30, 6);
    label.setText ("0%", juce::dontSendNotification);
    const auto tall = draw (label);
    EXPECT_EQ (tall.text, "0%");
    EXPECT_FALSE (label.getLocalBounds().contains (tall.ink)) << tall.ink.toString();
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
            const auto drawn = draw (*label);
            if (drawn.text != text.removeCharacters (" ") && ++cut < 4)
                ADD_FAILURE() << "\"" << text << "\" is drawn as \"" << drawn.text << "\"";
            if (! label->getLocalBounds().contains (drawn.ink) && ++outside < 4)
                ADD_FAILURE() << "\"" << text << "\" inks outside the label: " << drawn.ink.toString();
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
