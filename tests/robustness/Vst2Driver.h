#pragma once

#include "PluginDriver.h"

#include <memory>
#include <utility>

// The built VST 2.4 plug-in, loaded and driven through its C interface as a host drives it: one
// instance per driver, processing in place. Only the interface's headers are shared with the
// plug-in; nothing of its code is linked.
class Vst2Driver final : public PluginDriver
{
public:
    // The library is loaded once per process, from the first path given.
    explicit Vst2Driver (const char* library);
    ~Vst2Driver() override;

    // Suspends, sets the rate and the block size, and resumes.
    void prepare (double sampleRate, int announcedBlockSize) override;
    void release() override;
    void setValue (int index, float value) override;
    void process (juce::AudioBuffer<float>& block) override;
    // As hosts may pass them: shared, missing, or the inputs' own.
    void process (float** inputs, float** outputs, int numSamples);
    juce::MemoryBlock state() override { return chunk (false); }
    std::optional<int> allocationsWhileProcessing() const override { return allocations; }

    float value (int index);
    juce::MemoryBlock chunk (bool currentProgram);
    void setChunk (bool currentProgram, const juce::MemoryBlock&);

    // An arrangement request of both sides (a type of the VST 2.4 list and a channel count):
    // whether the plug-in accepts it, and the channel counts it then reports.
    bool requestSpeakers (int inputType, int inputChannels, int outputType, int outputChannels);
    std::pair<int, int> reportedChannels();

private:
    int allocations = 0;
    struct Instance;
    std::unique_ptr<Instance> instance;
};
