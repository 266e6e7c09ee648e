// The LV2 entry point. JUCE's own (renamed qvJuceLv2Descriptor by the build) makes the plug-in;
// ours hands its instantiation the host's block-length options in a form JUCE 7.0.5 reads.

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

extern "C" const LV2_Descriptor* qvJuceLv2Descriptor (uint32_t index);

namespace
{
const LV2_Descriptor& juceDescriptor()
{
    static const LV2_Descriptor* const descriptor = qvJuceLv2Descriptor (0);
    return *descriptor;
}

const void* featureData (const LV2_Feature* const* features, const char* uri)
{
    for (auto* const* f = features; f != nullptr && *f != nullptr; ++f)
        if (std::strcmp ((*f)->URI, uri) == 0)
            return (*f)->data;
    return nullptr;
}

// A block length as hosts send it: atom:Int or atom:Long, in 4 or 8 bytes (Audacity 3.2 sends an
// 8-byte atom:Int, which JUCE takes for no length at all and refuses to instantiate). An 8-byte
// value out of range is read as the 4-byte integer at its start, as a host writing one would.
std::optional<std::int64_t> integerOf (const LV2_Options_Option& option)
{
    if (option.value == nullptr)
        return std::nullopt;
    std::int32_t narrow = 0;
    if (option.size == sizeof (std::int32_t) || option.size == sizeof (std::int64_t))
        std::memcpy (&narrow, option.value, sizeof narrow);
    if (option.size == sizeof (std::int32_t))
        return narrow;
    if (option.size != sizeof (std::int64_t))
        return std::nullopt;
    std::int64_t wide = 0;
    std::memcpy (&wide, option.value, sizeof wide);
    return wide > 0 && wide <= std::numeric_limits<std::int32_t>::max() ? wide : narrow;
}

LV2_Handle instantiate (const LV2_Descriptor*, double sampleRate, const char* bundlePath,
                        const LV2_Feature* const* features)
{
    const auto& juce = juceDescriptor();
    const auto* map = static_cast<const LV2_URID_Map*> (featureData (features, LV2_URID__map));
    const auto* options = static_cast<const LV2_Options_Option*> (featureData (features, LV2_OPTIONS__options));
    if (map == nullptr || options == nullptr)
        return juce.instantiate (&juce, sampleRate, bundlePath, features);

    const auto urid = [map] (const char* uri) { return map->map (map->handle, uri); };
    const LV2_URID intType = urid (LV2_ATOM__Int), longType = urid (LV2_ATOM__Long);
    const LV2_URID lengthKeys[] { urid (LV2_BUF_SIZE__minBlockLength), urid (LV2_BUF_SIZE__maxBlockLength),
                                  urid (LV2_BUF_SIZE__nominalBlockLength) };
    const auto isLength = [&] (LV2_URID key)
    { return std::find (std::begin (lengthKeys), std::end (lengthKeys), key) != std::end (lengthKeys); };

    // The host's options, with every block length as an 8-byte atom:Long.
    std::size_t count = 0;
    while (options[count].value != nullptr)
        ++count;
    std::vector<LV2_Options_Option> copied (options, options + count + 1);
    std::vector<std::int64_t> lengths;
    lengths.reserve (count);
    for (std::size_t i = 0; i < count; ++i)
    {
        auto& option = copied[i];
        if (! isLength (option.key) || (option.type != intType && option.type != longType))
            continue;
        if (const auto value = integerOf (option))
        {
            lengths.push_back (*value);
            option.size = sizeof (std::int64_t);
            option.type = longType;
            option.value = &lengths.back();
        }
    }

    const LV2_Feature ownOptions { LV2_OPTIONS__options, copied.data() };
    std::vector<const LV2_Feature*> handed;
    for (auto* const* f = features; *f != nullptr; ++f)
        handed.push_back (std::strcmp ((*f)->URI, LV2_OPTIONS__options) == 0 ? &ownOptions : *f);
    handed.push_back (nullptr);
    return juce.instantiate (&juce, sampleRate, bundlePath, handed.data());
}
} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    static const LV2_Descriptor ours = []
    {
        auto descriptor = juceDescriptor();
        descriptor.instantiate = instantiate;
        return descriptor;
    }();
    return index == 0 ? &ours : nullptr;
}
