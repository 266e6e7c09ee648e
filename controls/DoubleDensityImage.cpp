/*
 * Returns the 1x image unless the context's scale exceeds 1; only then does it load and keep the
 * 2x picture, falling back to 1x without one.
 */
#include "DoubleDensityImage.h"

namespace qv::controls
{
Picture DoubleDensityImage::choose (juce::Graphics& g, const juce::Image& normal)
{
    if (g.getInternalContext().getPhysicalPixelScaleFactor() <= 1.0f)
        return { normal, 1 };

    if (! image.isValid())
        image = assets::load (asset, assets::Density::twice);

    // A failed 2x load leaves image invalid, so the load is tried again on the next such paint.
    if (! image.isValid())
        return { normal, 1 };
    return { image, assets::scaleOf (assets::Density::twice) };
}
} // namespace qv::controls
