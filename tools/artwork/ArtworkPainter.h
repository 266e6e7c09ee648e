#pragma once

// Draws the editor's 26 images and the program's icons with JUCE's software renderer. Every
// picture is a pure function of the layout table, the asset catalogue and three font files,
// so a run gives the same pixels on every machine that has the same fonts.

#include "assets/AssetCatalog.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace qv::artwork
{
struct Fonts
{
    juce::Typeface::Ptr regular; // condensed, for small descriptive text
    juce::Typeface::Ptr bold; // condensed bold, for captions and switch lettering
    juce::Typeface::Ptr title; // wide bold, for the product and maker names

    // Loads the three TTF files; returns an empty string or what went wrong.
    juce::String load (const juce::File& regularFile, const juce::File& boldFile, const juce::File& titleFile);
};

// The 26 images in the catalogue's order, at the given density.
std::vector<juce::Image> paintAssets (const Fonts& fonts, assets::Density density);

// The program's icon, size × size pixels, for the desktop's menus.
juce::Image paintIcon (int size);
inline constexpr int iconSizes[] = { 16, 24, 32, 48, 64, 128, 256 };

// PNG bytes as JUCE writes them: an image with an alpha channel becomes 8-bit RGBA.
juce::MemoryBlock encodePng (const juce::Image& image);
} // namespace qv::artwork
