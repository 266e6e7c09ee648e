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

// The compiled-in bytes of an asset (QVAssets keeps them in the catalogue's order).
inline AssetBytes bytesOf (Index index)
{
    AssetBytes bytes;
    if (index >= 0 && index < QVAssets::namedResourceListSize)
        bytes.data = QVAssets::getNamedResource (QVAssets::namedResourceList[index], bytes.size);
    return bytes;
}

inline juce::Image load (const char* data, int size)
{
    return juce::ImageCache::getFromMemory (data, size);
}

// For example qv::assets::load (qv::assets::rotaryKnob).
inline juce::Image load (Index index)
{
    const auto bytes = bytesOf (index);
    return load (bytes.data, bytes.size);
}
} // namespace qv::assets
