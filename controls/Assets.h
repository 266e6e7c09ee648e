#pragma once

// The editor's compiled-in images. Loading goes through JUCE's image cache, which decodes an
// image on first use and keys it by the array's address: every later load in the process
// returns the same decoded pixels.

#include "assets/AssetCatalog.h"

#include <QVAssets.h>
#include <juce_graphics/juce_graphics.h>

namespace qv::assets
{
struct AssetBytes
{
    const char* data = nullptr;
    int size = 0;
};

// The compiled-in bytes of an asset (QVAssets keeps them in the catalogue's order, the 1x set
// first and then the 2x set).
inline AssetBytes bytesOf (Index index, Density density = Density::single)
{
    AssetBytes bytes;
    const int resource = index + (density == Density::single ? 0 : static_cast<int> (assetCount));
    if (index >= 0 && index < static_cast<int> (assetCount) && resource < QVAssets::namedResourceListSize)
        bytes.data = QVAssets::getNamedResource (QVAssets::namedResourceList[resource], bytes.size);
    return bytes;
}

inline juce::Image load (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

// For example qv::assets::load (qv::assets::rotaryKnob).
inline juce::Image load (Index index, Density density = Density::single)
{
    const auto bytes = bytesOf (index, density);
    return load (bytes.data, bytes.size);
}
} // namespace qv::assets
