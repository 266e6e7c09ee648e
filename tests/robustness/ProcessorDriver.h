#pragma once

#include "PluginDriver.h"
#include "processor/QVPluginAudioProcessor.h"

// The processor behind the battery's driver, called as a host calls it. Counts the heap
// allocations of its audio callbacks: only for executables that link AllocationCounter.cpp.
class ProcessorDriver final : public PluginDriver
{
public:
    ProcessorDriver();

    void prepare (double sampleRate, int announcedBlockSize) override;
    void release() override;
    void setValue (int index, float value) override;
    void process (juce::AudioBuffer<float>& block) override;
    juce::MemoryBlock state() override;
    std::optional<int> allocationsWhileProcessing() const override { return allocations; }

    QVPluginAudioProcessor processor;

private:
    int allocations = 0;
};
