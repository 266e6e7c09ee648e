// The VST 2.4 entry points. JUCE's own entry (renamed qvJuceVSTPluginMain by the build) creates
// the plug-in; ours then puts a thin dispatcher in front of JUCE's for the few answers in which
// JUCE 7.0.5 differs from what hosts must see, and which it offers no hook for.

#include <algorithm>
#include <atomic>
#include <cstring>
#include <initializer_list>

namespace Vst2
{
#include "pluginterfaces/vst2.x/aeffectx.h"
}

#ifdef _WIN32
// Windows exports by name and ordinal through plugin/VstExports.def.in.
#define QV_EXPORT extern "C"
#else
#define QV_EXPORT extern "C" __attribute__ ((visibility ("default")))
#endif

extern "C" Vst2::AEffect* qvJuceVSTPluginMain (Vst2::audioMasterCallback host);

namespace
{
// The same function for every instance.
std::atomic<Vst2::AEffectDispatcherProc> juceDispatcher { nullptr };

constexpr int maxParameterName = 15;
constexpr int maxParameterText = 23;

// JUCE writes up to 33 bytes into the host's buffer; hosts size theirs for the VST limits.
Vst2::VstIntPtr copyClipped (Vst2::AEffect* effect, int opcode, int index, void* ptr, int maxChars)
{
    char text[256] = {};
    const auto result = juceDispatcher.load() (effect, opcode, index, 0, text, 0.0f);
    const auto length = std::min (std::strlen (text), static_cast<size_t> (maxChars));
    std::memcpy (ptr, text, length);
    static_cast<char*> (ptr)[length] = '\0';
    return result;
}

bool isOneOf (const char* query, std::initializer_list<const char*> names)
{
    for (auto* name : names)
        if (std::strcmp (query, name) == 0)
            return true;
    return false;
}

// fst has not pinned down the numbers hosts send for these two requests and gives them
// placeholders, which JUCE's client then listens for; hosts send the numbers of the VST 2.4 ABI.
constexpr int hostSetBypass = 44;
constexpr int hostGetTailSize = 52;

int fromHostOpcode (int opcode)
{
    if (opcode == hostSetBypass)
        return Vst2::effSetBypass;
    if (opcode == hostGetTailSize)
        return Vst2::effGetTailSize;
    return opcode;
}

Vst2::VstIntPtr dispatch (Vst2::AEffect* effect, int hostOpcode, int index, Vst2::VstIntPtr value, void* const ptr,
                          float opt)
{
    const int opcode = fromHostOpcode (hostOpcode);
    switch (opcode)
    {
        case Vst2::effGetVendorVersion:
            // JUCE would answer with the project's version; hosts must see the same number as
            // AEffect::version, which JUCE fills from JucePlugin_VSTChunkStructureVersion.
            return JucePlugin_VSTChunkStructureVersion;

        case Vst2::effGetParamName:
            if (ptr == nullptr)
                return 0;
            return copyClipped (effect, opcode, index, ptr, maxParameterName);

        case Vst2::effGetParamDisplay:
            if (ptr == nullptr)
                return 0;
            return copyClipped (effect, opcode, index, ptr, maxParameterText);

        case Vst2::effCanDo:
            // JUCE answers these two before it asks the processor; we offer neither.
            if (ptr == nullptr
                || isOneOf (static_cast<const char*> (ptr), { "supportsViewDpiScaling", "hasCockosExtensions" }))
                return 0;
            break;

        default:
            break;
    }

    return juceDispatcher.load() (effect, opcode, index, value, ptr, opt);
}
} // namespace

QV_EXPORT Vst2::AEffect* VSTPluginMain (Vst2::audioMasterCallback host)
{
    auto* effect = qvJuceVSTPluginMain (host);

    if (effect != nullptr)
    {
        juceDispatcher.store (effect->dispatcher);
        effect->dispatcher = dispatch;
    }

    return effect;
}

// Looked up by some hosts; they create nothing.
QV_EXPORT int NewPlugIn()
{
    return 0;
}

QV_EXPORT int _PI_GetRoutineDescriptor()
{
    return 0;
}
