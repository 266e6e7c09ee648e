// The VST 2.4 entry points. JUCE's own entry (renamed qvJuceVSTPluginMain by the build) creates
// the plug-in; ours then puts a thin dispatcher in front of JUCE's for the few answers in which
// JUCE 7.0.5 differs from what hosts must see, and which it offers no hook for, and a thin
// processReplacing for the buffers it cannot take.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "../processor/ProgramNameRequest.h"
#include "../processor/Utf8.h"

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
// The same functions for every instance.
std::atomic<Vst2::AEffectDispatcherProc> juceDispatcher { nullptr };
std::atomic<Vst2::AEffectProcessProc> juceProcessReplacing { nullptr };

constexpr int maxParameterName = 15;

// Cut to 15 characters, each right-hand filter switch would carry its left twin's name, and hosts
// that keep settings, controller assignments and automation by name (Audacity, Qtractor) would
// give the right one's to the left one. These keep the "B" of their full names.
struct ShortName
{
    int index;
    const char* name;
};
constexpr ShortName uniqueShortNames[] {
    { 22, "fFilterOnButtnB" },
    { 23, "fFilterLPButtnB" },
    { 24, "fFilterHPButtnB" },
    { 25, "fFilterBPButtnB" },
};

const char* uniqueShortName (int index)
{
    for (const auto& entry : uniqueShortNames)
        if (entry.index == index)
            return entry.name;
    return nullptr;
}
constexpr int maxParameterText = 23;
constexpr int maxProgramName = 23;

// The length of text (length bytes) cut to at most maxBytes without splitting a UTF-8 character;
// text must be readable up to the byte after the cut.
size_t utf8Cut (const char* text, size_t length, size_t maxBytes)
{
    auto cut = std::min (length, maxBytes);
    while (cut > 0 && (static_cast<unsigned char> (text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

// JUCE writes up to 33 bytes into the host's buffer; hosts size theirs for the VST limits.
// A cut never splits a UTF-8 character.
Vst2::VstIntPtr copyClipped (Vst2::AEffect* effect, int opcode, int index, void* ptr, int maxChars)
{
    char text[256] = {};
    const auto result = juceDispatcher.load() (effect, opcode, index, 0, text, 0.0f);
    const auto length = utf8Cut (text, std::strlen (text), static_cast<size_t> (maxChars));
    std::memcpy (ptr, text, length);
    static_cast<char*> (ptr)[length] = '\0';
    return result;
}

// A host's program name as the text it meant: its bytes where they are UTF-8 (as hosts write),
// else read as Latin-1; cut to what a host's 24 bytes hold, never splitting a character. JUCE's
// client would read UTF-8 as Latin-1 ("Café" came back as "CafÃ©"), so the name goes to the
// processor past it.
Vst2::VstIntPtr setProgramName (Vst2::AEffect* effect, const char* hostName)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (hostName);
    const auto length = strnlen (hostName, maxProgramName + 1);
    char name[maxProgramName] = {};
    auto size = utf8Cut (hostName, length, maxProgramName);
    if (Utf8::isValid (hostName, size))
        std::memcpy (name, hostName, size);
    else
    {
        size = 0;
        for (size_t i = 0; i < length && size + (bytes[i] < 0x80 ? 1 : 2) <= maxProgramName; ++i)
        {
            if (bytes[i] >= 0x80)
                name[size++] = static_cast<char> (0xC0 | bytes[i] >> 6);
            name[size++] = static_cast<char> (bytes[i] < 0x80 ? bytes[i] : 0x80 | (bytes[i] & 0x3F));
        }
    }
    juceDispatcher.load() (effect, Vst2::effVendorSpecific, utf8ProgramNameRequest, static_cast<Vst2::VstIntPtr> (size),
                           name, 0.0f);
    return 0;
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

// A set of instances, such as those a host has suspended: JUCE's client (7.0.5) crashes when a
// host processes an instance it has suspended, so such blocks come out silent instead. Each
// instance has a window of slots in a fixed table, so that the audio thread looks it up without
// locks; an instance that finds its window full goes untracked and meets JUCE's own behaviour.
class InstanceSet
{
public:
    void add (Vst2::AEffect* effect)
    {
        for (auto* slot : windowOf (effect))
        {
            Vst2::AEffect* empty = nullptr;
            if (slot->load() == effect || slot->compare_exchange_strong (empty, effect))
                return;
        }
    }

    void remove (Vst2::AEffect* effect)
    {
        for (auto* slot : windowOf (effect))
        {
            auto* expected = effect;
            slot->compare_exchange_strong (expected, nullptr);
        }
    }

    bool contains (Vst2::AEffect* effect)
    {
        for (auto* slot : windowOf (effect))
            if (slot->load (std::memory_order_acquire) == effect)
                return true;
        return false;
    }

private:
    static constexpr size_t tableSize = 1024, windowSize = 16;
    using Slot = std::atomic<Vst2::AEffect*>;

    std::array<Slot*, windowSize> windowOf (Vst2::AEffect* effect)
    {
        // Fibonacci hashing: instances lie a fixed stride apart in memory.
        const auto hash = (reinterpret_cast<std::uintptr_t> (effect) * std::uint64_t (0x9E3779B97F4A7C15)) >> 54;
        std::array<Slot*, windowSize> window;
        for (size_t i = 0; i < windowSize; ++i)
            window[i] = &slots[(hash + i) % tableSize];
        return window;
    }

    std::array<Slot, tableSize> slots {};
};

InstanceSet suspended, resumed;

// Blocks stay silent until JUCE has prepared the instance again.
Vst2::VstIntPtr resume (Vst2::AEffect* effect, int index, Vst2::VstIntPtr value, void* ptr, float opt)
{
    const auto result = juceDispatcher.load() (effect, Vst2::effMainsChanged, index, value, ptr, opt);
    suspended.remove (effect);
    resumed.add (effect);
    return result;
}

void suspend (Vst2::AEffect* effect)
{
    resumed.remove (effect);
    suspended.add (effect);
}

// VST 2.4 allows a new rate only while suspended, yet hosts set one while resumed (Audacity
// before it renders), and JUCE's client only stores it for its next resume: the engine would play
// at the old rate. So a resumed instance is suspended and resumed again, as a host should have.
Vst2::VstIntPtr setSampleRate (Vst2::AEffect* effect, float rate)
{
    const auto result = juceDispatcher.load() (effect, Vst2::effSetSampleRate, 0, 0, nullptr, rate);
    if (resumed.contains (effect))
    {
        suspend (effect);
        juceDispatcher.load() (effect, Vst2::effMainsChanged, 0, 0, nullptr, 0.0f);
        resume (effect, 0, 1, nullptr, 0.0f);
    }
    return result;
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
            if (const auto* name = uniqueShortName (index))
            {
                std::strcpy (static_cast<char*> (ptr), name);
                return 0;
            }
            return copyClipped (effect, opcode, index, ptr, maxParameterName);

        case Vst2::effGetParamDisplay:
            if (ptr == nullptr)
                return 0;
            return copyClipped (effect, opcode, index, ptr, maxParameterText);

        case Vst2::effSetProgramName:
            return ptr == nullptr ? 0 : setProgramName (effect, static_cast<const char*> (ptr));

        case Vst2::effGetProgramName:
        case Vst2::effGetProgramNameIndexed:
            if (ptr == nullptr)
                return 0;
            return copyClipped (effect, opcode, index, ptr, maxProgramName);

        case Vst2::effCanDo:
            // JUCE answers these two before it asks the processor; we offer neither.
            if (ptr == nullptr
                || isOneOf (static_cast<const char*> (ptr), { "supportsViewDpiScaling", "hasCockosExtensions" }))
                return 0;
            break;

        case Vst2::effMainsChanged:
            if (value != 0)
                return resume (effect, index, value, ptr, opt);
            suspend (effect);
            break;

        case Vst2::effSetSampleRate:
            return setSampleRate (effect, opt);

        case Vst2::effClose:
            suspended.remove (effect);
            resumed.remove (effect);
            break;

        default:
            break;
    }

    return juceDispatcher.load() (effect, opcode, index, value, ptr, opt);
}

// Given one buffer for two outputs, or none for one, JUCE's client processes into buffers of
// twice the announced block size that it allocates on the audio thread, and writes past them
// when a block is larger (7.0.5); an output in another channel's input buffer it overwrites
// before reading that input. Given outputs of their own it needs no buffer, so that is what it
// gets here: pieces of the block rendered into these, copied out to the host's buffers.
constexpr int ownChannels = 2;
constexpr int pieceFrames = 256;

bool sharesOrLacksBuffers (float** inputs, float** outputs, int numInputs, int numOutputs)
{
    if (inputs == nullptr || outputs == nullptr)
        return true;
    for (int i = 0; i < numInputs; ++i)
        if (inputs[i] == nullptr)
            return true;
    for (int i = 0; i < numOutputs; ++i)
    {
        if (outputs[i] == nullptr || std::find (outputs, outputs + i, outputs[i]) != outputs + i)
            return true;
        for (int j = 0; j < numInputs; ++j)
            if (j != i && inputs[j] == outputs[i])
                return true;
    }
    return false;
}

void processInPieces (Vst2::AEffect* effect, float** inputs, float** outputs, int frames)
{
    float own[ownChannels][pieceFrames];
    float silence[pieceFrames] = {};
    float* in[ownChannels];
    float* out[ownChannels];
    for (int done = 0, n = 0; done < frames; done += n)
    {
        n = std::min (pieceFrames, frames - done);
        for (int c = 0; c < effect->numInputs; ++c)
            in[c] = inputs != nullptr && inputs[c] != nullptr ? inputs[c] + done : silence;
        for (int c = 0; c < effect->numOutputs; ++c)
            out[c] = own[c];
        juceProcessReplacing.load() (effect, in, out, n);
        // Where outputs share a buffer the last one stays, as JUCE has it.
        for (int c = 0; outputs != nullptr && c < effect->numOutputs; ++c)
            if (outputs[c] != nullptr)
                std::memcpy (outputs[c] + done, own[c], size_t (n) * sizeof (float));
    }
}

void clearOutputs (Vst2::AEffect* effect, float** outputs, int frames)
{
    for (int c = 0; outputs != nullptr && c < effect->numOutputs; ++c)
        if (outputs[c] != nullptr)
            std::fill (outputs[c], outputs[c] + frames, 0.0f);
}

void processReplacing (Vst2::AEffect* effect, float** inputs, float** outputs, Vst2::VstInt32 frames)
{
    if (frames <= 0)
        return;
    if (suspended.contains (effect))
    {
        clearOutputs (effect, outputs, frames);
        return;
    }
    const bool fits = effect->numInputs <= ownChannels && effect->numOutputs <= ownChannels;
    if (fits && sharesOrLacksBuffers (inputs, outputs, effect->numInputs, effect->numOutputs))
        processInPieces (effect, inputs, outputs, frames);
    else
        juceProcessReplacing.load() (effect, inputs, outputs, frames);
}
} // namespace

QV_EXPORT Vst2::AEffect* VSTPluginMain (Vst2::audioMasterCallback host)
{
    auto* effect = qvJuceVSTPluginMain (host);

    if (effect != nullptr)
    {
        juceDispatcher.store (effect->dispatcher);
        juceProcessReplacing.store (effect->processReplacing);
        effect->dispatcher = dispatch;
        effect->processReplacing = processReplacing;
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
