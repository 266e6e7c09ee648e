#pragma once

// An asset's 2x picture, for graphics contexts with more than one physical pixel per logical
// one: a high-density screen, a host that scales the editor, a snapshot at scale 2. It is
// decoded on the first paint that needs it, so that a control on a 1x screen never holds it.

#include "Assets.h"
#include "ImageDrawing.h"

namespace qv::controls
{
class DoubleDensityImage
{
public:
    DoubleDensityImage() = default;
    explicit DoubleDensityImage (assets::Index assetToDraw) noexcept
        : asset (assetToDraw)
    {
    }

    // What to draw into g: the 2x picture where g's physical pixels are finer than its logical
    // ones, `normal` (the asset's 1x image) otherwise or when there is no 2x picture.
    Picture choose (juce::Graphics& g, const juce::Image& normal);

private:
    assets::Index asset = assets::Index (-1);
    juce::Image image;
};
} // namespace qv::controls
