/*
 * Resolves the editor's Verdana and Arial requests to typefaces made from font files compiled into
 * the plug-in, and refits one-line labels whose text is too wide. The constructor builds the faces
 * once and clears the framework's typeface cache. drawLabel takes its font and area from
 * layoutLabelText, or leaves the drawing to the V2 look.
 */
#include "QVLookAndFeel.h"

#include <QVFonts.h>

#include <algorithm>
#include <cmath>

namespace
{
juce::Typeface::Ptr typefaceFrom (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
}
} // namespace

// The members are named after the requested family: the verdana pair holds DejaVu Sans and the
// arial pair holds Liberation Sans.
QVLookAndFeel::QVLookAndFeel()
    : verdanaRegular (typefaceFrom (QVFonts::DejaVuSans_ttf, QVFonts::DejaVuSans_ttfSize))
    , verdanaBold (typefaceFrom (QVFonts::DejaVuSansBold_ttf, QVFonts::DejaVuSansBold_ttfSize))
    , arialRegular (typefaceFrom (QVFonts::LiberationSansRegular_ttf, QVFonts::LiberationSansRegular_ttfSize))
    , arialBold (typefaceFrom (QVFonts::LiberationSansBold_ttf, QVFonts::LiberationSansBold_ttfSize))
{
    // The framework caches typefaces by name; a "Verdana" looked up before this existed would
    // otherwise keep the fallback face.
    juce::Typeface::clearTypefaceCache();
}

QVLookAndFeel::~QVLookAndFeel() = default;

juce::Typeface::Ptr QVLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    const auto& name = font.getTypefaceName();

    if (name.equalsIgnoreCase ("Verdana"))
        return font.isBold() ? verdanaBold : verdanaRegular;

    if (name.equalsIgnoreCase ("Arial"))
        return font.isBold() ? arialBold : arialRegular;

    return juce::LookAndFeel_V2::getTypefaceForFont (font);
}

QVLookAndFeel::LabelTextLayout QVLookAndFeel::layoutLabelText (juce::Label& label)
{
    auto font = getLabelFont (label);
    const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
    const auto text = label.getText().trim();
    const float width = font.getStringWidthFloat (text);
    const bool oneLine =
        static_cast<float> (area.getHeight()) < 2.0f * font.getHeight() && ! text.containsAnyOf ("\r\n");
    if (width <= static_cast<float> (area.getWidth()) || ! oneLine)
        return { font, area, false };

    // Inside the outline, with half a pixel to spare so that rounding never brings in JUCE's
    // ellipsis.
    const auto inner = area.withLeft (1).withRight (label.getWidth() - 1);
    // Example: inner width 100 and text 120 wide give a scale of 99.5 / 120 ≈ 0.83. That is under
    // 0.9, so the font is narrowed to 0.9 and its height cut to 0.83 / 0.9 ≈ 0.92. A text 105 wide
    // gives 0.95 and is only narrowed.
    const float scale = std::min (1.0f, (static_cast<float> (inner.getWidth()) - 0.5f) / width);
    constexpr float narrowest = 0.9f;
    if (scale >= narrowest)
        font.setHorizontalScale (font.getHorizontalScale() * scale);
    else
    {
        font.setHorizontalScale (font.getHorizontalScale() * narrowest);
        font.setHeight (font.getHeight() * scale / narrowest);
    }

    // Left-aligned text keeps as much of its usual indent as the room allows.
    if (scale >= 1.0f && label.getJustificationType().testFlags (juce::Justification::left))
    {
        // Example: a label 100 wide, an area from x 4 and a text 96 wide give start = 99 - 97 = 2.
        // That lies within 1 ... 4, so the text starts at x 2, nearer the outline than the usual
        // indent.
        const int start = inner.getRight() - static_cast<int> (std::ceil (width + 0.5f));
        return { font, inner.withLeft (std::clamp (start, inner.getX(), area.getX())), true };
    }
    return { font, inner, true };
}

void QVLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto layout = layoutLabelText (label);
    if (label.isBeingEdited() || ! layout.refitted)
    {
        LookAndFeel_V2::drawLabel (g, label);
        return;
    }

    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
    g.setFont (layout.font);
    // One line and a minimum horizontal scale of 1.0, so drawFittedText does no squeezing of its
    // own on top of the refitted font.
    g.drawFittedText (label.getText(), layout.area, label.getJustificationType(), 1, 1.0f);
    g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    g.drawRect (label.getLocalBounds());
}
