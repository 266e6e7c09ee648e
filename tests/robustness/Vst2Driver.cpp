/*
 * Hosts the built VST 2.4 plug-in through its C entry point. The library is opened once and its
 * VSTPluginMain cached. Each driver makes one AEffect whose user pointer leads the host callback
 * back to the driver's Instance, and the dispatcher carries suspend, rate, block size, chunk and
 * speaker requests. Instance holds the time info handed out on audioMasterGetTime, built from the
 * driver's play head and last prepared rate. Allocations are counted around processReplacing
 * alone.
 */
#include "Vst2Driver.h"

#include "tests/common/AllocationCounter.h"

#define FST_DONT_DEPRECATE_UNKNOWN 1
#include <pluginterfaces/fst/aeffectx.h>

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace
{
using EntryProc = AEffect* (*)(audioMasterCallback);

EntryProc entryOf (const char* library)
{
    // A function-local static is set once: later calls ignore library and return the first entry,
    // while a throw leaves it unset, so the next call tries again.
    static const EntryProc entry = [library]
    {
        // Never unloaded: hosts keep plug-in libraries until they exit.
        void* handle = dlopen (library, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            throw std::runtime_error (std::string ("cannot load the plug-in: ") + dlerror());
        auto* found = reinterpret_cast<EntryProc> (dlsym (handle, "VSTPluginMain"));
        if (found == nullptr)
            throw std::runtime_error ("the plug-in exports no VSTPluginMain");
        return found;
    }();
    return entry;
}
} // namespace

struct Vst2Driver::Instance
{
    AEffect* effect = nullptr;
    TempoPlayHead* playHead = nullptr;
    // Kept in the instance so the pointer timeInfo returns stays valid after the callback returns;
    // each request overwrites it.
    VstTimeInfo time {};
    double sampleRate = 44100.0;

    VstIntPtr dispatch (int opcode, int index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher (effect, opcode, index, value, ptr, opt);
    }

    static VstIntPtr host (AEffect* effect, int opcode, int, VstIntPtr, void*, float)
    {
        // A callback that names no effect finds no Instance, and a time request then gets 0.
        auto* self = effect != nullptr ? static_cast<Instance*> (effect->user) : nullptr;
        switch (opcode)
        {
            case audioMasterVersion:
                return 2400;
            case audioMasterGetTime:
                return self != nullptr ? self->timeInfo() : 0;
            default:
                return 0;
        }
    }

    VstIntPtr timeInfo()
    {
        // With no tempo in the play head the plug-in gets no time info at all, as from a host
        // without transport.
        if (! playHead->bpm.hasValue())
            return 0;
        // Cleared each time so no field of an earlier answer remains.
        time = {};
        time.sampleRate = sampleRate;
        time.tempo = *playHead->bpm;
        time.timeSigNumerator = 4;
        time.timeSigDenominator = 4;
        time.flags = kVstTempoValid | kVstTimeSigValid;
        return reinterpret_cast<VstIntPtr> (&time);
    }
};

Vst2Driver::Vst2Driver (const char* library)
    : instance (std::make_unique<Instance>())
{
    instance->playHead = &playHead;
    // effOpen is sent only after user points at this Instance, so every callback from then on
    // finds it.
    instance->effect = entryOf (library) (&Instance::host);
    if (instance->effect == nullptr)
        throw std::runtime_error ("VSTPluginMain made no instance");
    instance->effect->user = instance.get();
    instance->dispatch (effOpen);
}

Vst2Driver::~Vst2Driver()
{
    // Suspends before closing, as hosts do.
    instance->dispatch (effMainsChanged, 0, 0);
    instance->dispatch (effClose);
}

void Vst2Driver::prepare (double sampleRate, int announcedBlockSize)
{
    // Stored first, so time info reports the new rate even to callbacks made while resuming.
    instance->sampleRate = sampleRate;
    instance->dispatch (effMainsChanged, 0, 0);
    instance->dispatch (effSetSampleRate, 0, 0, nullptr, float (sampleRate));
    instance->dispatch (effSetBlockSize, 0, announcedBlockSize);
    instance->dispatch (effMainsChanged, 0, 1);
}

void Vst2Driver::release()
{
    instance->dispatch (effMainsChanged, 0, 0);
}

void Vst2Driver::setValue (int index, float value)
{
    instance->effect->setParameter (instance->effect, index, value);
}

float Vst2Driver::value (int index)
{
    return instance->effect->getParameter (instance->effect, index);
}

void Vst2Driver::process (juce::AudioBuffer<float>& block)
{
    float* channels[2] = { block.getWritePointer (0), block.getWritePointer (1) };
    process (channels, channels, block.getNumSamples());
}

void Vst2Driver::process (float** inputs, float** outputs, int numSamples)
{
    // Only the processReplacing call is counted, and the count adds up over the driver's life.
    AllocationCounter::startCounting();
    instance->effect->processReplacing (instance->effect, inputs, outputs, numSamples);
    allocations += AllocationCounter::stopCounting();
}

juce::MemoryBlock Vst2Driver::chunk (bool currentProgram)
{
    void* data = nullptr;
    // Index 1 asks for the current program, 0 for the bank; data is left pointing at memory the
    // plug-in keeps, so it is copied at once.
    const auto size = instance->dispatch (effGetChunk, currentProgram ? 1 : 0, 0, &data);
    // A size of 0 or no pointer gives an empty block.
    return size > 0 && data != nullptr ? juce::MemoryBlock (data, size_t (size)) : juce::MemoryBlock();
}

void Vst2Driver::setChunk (bool currentProgram, const juce::MemoryBlock& data)
{
    // The interface takes the data through a non-const pointer.
    instance->dispatch (effSetChunk, currentProgram ? 1 : 0, VstIntPtr (data.getSize()),
                        const_cast<void*> (data.getData()));
}

bool Vst2Driver::requestSpeakers (int inputType, int inputChannels, int outputType, int outputChannels)
{
    // Room for eight speakers after each header, whatever size the interface gives a speaker.
    const auto arrangement = [] (int type, int channels)
    {
        // vector zeroes every byte, so the speaker properties past the header start cleared.
        std::vector<char> bytes (sizeof (VstSpeakerArrangement) + 8 * sizeof (VstSpeakerProperties));
        auto* a = reinterpret_cast<VstSpeakerArrangement*> (bytes.data());
        a->type = type;
        a->numChannels = channels;
        return bytes;
    };
    auto in = arrangement (inputType, inputChannels);
    auto out = arrangement (outputType, outputChannels);
    // The input arrangement travels in value and the output in ptr; 1 means accepted.
    return instance->dispatch (effSetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr> (in.data()), out.data()) == 1;
}

std::pair<int, int> Vst2Driver::reportedChannels()
{
    VstSpeakerArrangement* in = nullptr;
    VstSpeakerArrangement* out = nullptr;
    // The plug-in hands back pointers to arrangements it keeps; a refusal or a null pointer gives
    // -1, -1.
    if (instance->dispatch (effGetSpeakerArrangement, 0, reinterpret_cast<VstIntPtr> (&in), &out) != 1 || in == nullptr
        || out == nullptr)
        return { -1, -1 };
    return { in->numChannels, out->numChannels };
}
