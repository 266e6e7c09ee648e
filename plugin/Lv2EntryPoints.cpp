// The LV2 entry points. JUCE's own (renamed qvJuceLv2Descriptor and qvJuceLv2UiDescriptor by the
// build) make the plug-in and its editor. Ours stand in front of them: instantiation gets the
// host's block-length options in a form JUCE 7.0.5 reads, and a host's patch:Get, which JUCE
// ignores, is answered with the current values.

#include "../processor/QVParameter.h"
#include "../processor/QVPluginAudioProcessor.h"

#include <lv2/atom/atom.h>
// The forge brings lv2/atom/util.h, whose macros GCC warns about.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#include <lv2/atom/forge.h>
#pragma GCC diagnostic pop
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

extern "C" const LV2_Descriptor* qvJuceLv2Descriptor (uint32_t index);
extern "C" const LV2UI_Descriptor* qvJuceLv2UiDescriptor (uint32_t index);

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

LV2_Handle instantiateJuce (double sampleRate, const char* bundlePath, const LV2_Feature* const* features)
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
// Each whole event of a sequence, and an object's value for a key: what lv2/atom/util.h does, but
// stopping at anything that runs past the atom's end.
template <typename Visit> void forEachEvent (const LV2_Atom_Sequence& sequence, Visit&& visit)
{
    const auto* at = reinterpret_cast<const uint8_t*> (&sequence.body + 1);
    const auto* end = reinterpret_cast<const uint8_t*> (&sequence.body) + sequence.atom.size;
    while (at + sizeof (LV2_Atom_Event) <= end)
    {
        const auto& event = *reinterpret_cast<const LV2_Atom_Event*> (at);
        if (event.body.size > static_cast<size_t> (end - at) - sizeof (LV2_Atom_Event))
            return;
        visit (event);
        at += sizeof (LV2_Atom_Event) + ((event.body.size + 7u) & ~7u);
    }
}

const LV2_Atom* valueOf (const LV2_Atom_Object& message, LV2_URID key)
{
    const auto* at = reinterpret_cast<const uint8_t*> (&message.body + 1);
    const auto* end = reinterpret_cast<const uint8_t*> (&message.body) + message.atom.size;
    while (at + sizeof (LV2_Atom_Property_Body) <= end)
    {
        const auto& property = *reinterpret_cast<const LV2_Atom_Property_Body*> (at);
        if (property.value.size > static_cast<size_t> (end - at) - sizeof (LV2_Atom_Property_Body))
            return nullptr;
        if (property.key == key)
            return &property.value;
        at += sizeof (LV2_Atom_Property_Body) + ((property.value.size + 7u) & ~7u);
    }
    return nullptr;
}

// Our side of one instance: JUCE's handle, the processor behind it and what answering a
// patch:Get takes. Hosts hold this as the instance's handle.
struct Instance
{
    Instance (LV2_Handle juceHandle, QVPluginAudioProcessor* owner, const LV2_URID_Map& map)
        : juce (juceHandle)
        , processor (owner)
    {
        const auto urid = [&map] (const char* uri) { return map.map (map.handle, uri); };
        lv2_atom_forge_init (&forge, const_cast<LV2_URID_Map*> (&map));
        sequence = urid (LV2_ATOM__Sequence);
        object = urid (LV2_ATOM__Object);
        blank = urid (LV2_ATOM__Blank);
        patchGet = urid (LV2_PATCH__Get);
        patchSet = urid (LV2_PATCH__Set);
        patchProperty = urid (LV2_PATCH__property);
        patchValue = urid (LV2_PATCH__value);
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            parameters[static_cast<size_t> (i)] =
                urid ((JucePlugin_LV2URI ":" + QVParameter::identifierFor (i)).toRawUTF8());
    }

    // The parameters the control port's patch:Get messages of this cycle ask for: one by its
    // property, or all where no property is named.
    std::bitset<ParameterTable::numParameters> requested() const noexcept
    {
        std::bitset<ParameterTable::numParameters> asked;
        if (processor == nullptr || control == nullptr || control->atom.type != sequence)
            return asked;
        forEachEvent (*control,
                      [&] (const LV2_Atom_Event& event)
                      {
                          if (event.body.type != object && event.body.type != blank)
                              return;
                          const auto& message = reinterpret_cast<const LV2_Atom_Object&> (event.body);
                          if (event.body.size < sizeof (LV2_Atom_Object_Body) || message.body.otype != patchGet)
                              return;
                          const auto* property = valueOf (message, patchProperty);
                          if (property == nullptr)
                              asked.set();
                          else if (property->type == forge.URID && property->size >= sizeof (LV2_URID))
                              for (size_t i = 0; i < parameters.size(); ++i)
                                  if (parameters[i] == reinterpret_cast<const LV2_Atom_URID*> (property)->body)
                                      asked.set (i);
                      });
        return asked;
    }

    // A patch:Set for each asked parameter, after what JUCE wrote to the notify port, as far as
    // the host's buffer (capacity bytes in all) has room.
    void answer (std::bitset<ParameterTable::numParameters> asked, uint32_t capacity) noexcept
    {
        if (notify == nullptr || notify->atom.type != sequence)
            return;
        const uint32_t used = sizeof (LV2_Atom) + notify->atom.size;
        if (capacity <= used)
            return;
        int64_t lastFrame = 0;
        forEachEvent (*notify, [&] (const LV2_Atom_Event& event) { lastFrame = event.time.frames; });

        lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (notify) + used, capacity - used);
        // Frame time, object header, two keys and two padded values.
        constexpr uint32_t setSize = 72;
        for (size_t i = 0; i < parameters.size(); ++i)
        {
            if (! asked.test (i))
                continue;
            if (forge.size - forge.offset < setSize)
                break;
            LV2_Atom_Forge_Frame frame;
            lv2_atom_forge_frame_time (&forge, lastFrame);
            lv2_atom_forge_object (&forge, &frame, 0, patchSet);
            lv2_atom_forge_key (&forge, patchProperty);
            lv2_atom_forge_urid (&forge, parameters[i]);
            lv2_atom_forge_key (&forge, patchValue);
            lv2_atom_forge_float (&forge, processor->getParameter (static_cast<int> (i)));
            lv2_atom_forge_pop (&forge, &frame);
        }
        notify->atom.size += forge.offset;
    }

    LV2_Handle juce;
    QVPluginAudioProcessor* processor;
    LV2_Atom_Forge forge;
    LV2_URID sequence, object, blank, patchGet, patchSet, patchProperty, patchValue;
    std::array<LV2_URID, ParameterTable::numParameters> parameters;
    const LV2_Atom_Sequence* control = nullptr;
    LV2_Atom_Sequence* notify = nullptr;
};

// JUCE's atom ports follow the two audio inputs and two outputs.
constexpr uint32_t controlPort = 4, notifyPort = 5;

Instance& ours (LV2_Handle handle)
{
    return *static_cast<Instance*> (handle);
}

LV2_Handle instantiate (const LV2_Descriptor*, double sampleRate, const char* bundlePath,
                        const LV2_Feature* const* features)
{
    const auto* map = static_cast<const LV2_URID_Map*> (featureData (features, LV2_URID__map));
    auto* handle = instantiateJuce (sampleRate, bundlePath, features);
    if (handle == nullptr)
        return nullptr;
    // JUCE makes no instance without a map; this only keeps the two in step.
    if (map == nullptr)
    {
        juceDescriptor().cleanup (handle);
        return nullptr;
    }
    return new Instance (handle, QVPluginAudioProcessor::lastCreatedOnThisThread(), *map);
}

void connectPort (LV2_Handle handle, uint32_t port, void* data)
{
    auto& instance = ours (handle);
    if (port == controlPort)
        instance.control = static_cast<const LV2_Atom_Sequence*> (data);
    else if (port == notifyPort)
        instance.notify = static_cast<LV2_Atom_Sequence*> (data);
    juceDescriptor().connect_port (instance.juce, port, data);
}

void run (LV2_Handle handle, uint32_t sampleCount)
{
    auto& instance = ours (handle);
    const uint32_t capacity = instance.notify != nullptr ? instance.notify->atom.size : 0;
    const auto asked = instance.requested();
    juceDescriptor().run (instance.juce, sampleCount);
    if (asked.any())
        instance.answer (asked, capacity);
}

void cleanup (LV2_Handle handle)
{
    juceDescriptor().cleanup (ours (handle).juce);
    delete &ours (handle);
}

const LV2_State_Interface& juceState()
{
    static const auto* const state =
        static_cast<const LV2_State_Interface*> (juceDescriptor().extension_data (LV2_STATE__interface));
    return *state;
}

const LV2_State_Interface stateInterface {
    [] (LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t flags,
        const LV2_Feature* const* features)
    { return juceState().save (ours (handle).juce, store, state, flags, features); },
    [] (LV2_Handle handle, LV2_State_Retrieve_Function retrieve, LV2_State_Handle state, uint32_t flags,
        const LV2_Feature* const* features)
    { return juceState().restore (ours (handle).juce, retrieve, state, flags, features); }
};

const void* extensionData (const char* uri)
{
    return std::strcmp (uri, LV2_STATE__interface) == 0 ? &stateInterface : juceDescriptor().extension_data (uri);
}

// JUCE's editor reaches its plug-in through instance access, which hands it the host's handle:
// ours, so JUCE's own is put in its place.
LV2UI_Handle instantiateUi (const LV2UI_Descriptor*, const char* pluginUri, const char* bundlePath,
                            LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                            const LV2_Feature* const* features)
{
    const auto* ui = qvJuceLv2UiDescriptor (0);
    const auto* plugin = featureData (features, LV2_INSTANCE_ACCESS_URI);
    const LV2_Feature access { LV2_INSTANCE_ACCESS_URI,
                               plugin != nullptr ? ours (const_cast<void*> (plugin)).juce : nullptr };
    std::vector<const LV2_Feature*> handed;
    for (auto* const* f = features; f != nullptr && *f != nullptr; ++f)
        handed.push_back (std::strcmp ((*f)->URI, LV2_INSTANCE_ACCESS_URI) == 0 ? &access : *f);
    handed.push_back (nullptr);
    return ui->instantiate (ui, pluginUri, bundlePath, write, controller, widget, handed.data());
}
} // namespace

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    static const LV2_Descriptor descriptor = []
    {
        auto d = juceDescriptor();
        d.instantiate = instantiate;
        d.connect_port = connectPort;
        d.activate = [] (LV2_Handle handle) { juceDescriptor().activate (ours (handle).juce); };
        d.run = run;
        d.deactivate = [] (LV2_Handle handle) { juceDescriptor().deactivate (ours (handle).juce); };
        d.cleanup = cleanup;
        d.extension_data = extensionData;
        return d;
    }();
    return index == 0 ? &descriptor : nullptr;
}

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
{
    static const LV2UI_Descriptor descriptor = []
    {
        auto d = *qvJuceLv2UiDescriptor (0);
        d.instantiate = instantiateUi;
        return d;
    }();
    return index == 0 ? &descriptor : nullptr;
}
