#include "QVLookAndFeel.h"

#include <QVFonts.h>

namespace
{
juce::Typeface::Ptr typefaceFrom (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
}
} // namespace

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
