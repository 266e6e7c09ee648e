#pragma once

#include "processor/QVPluginAudioProcessor.h"

#include <atomic>
#include <functional>
#include <thread>

// A host's audio thread: processes blocks of noise through the processor from construction until
// destruction, running beforeEachBlock between blocks, and counts what came out not finite.
class RunningAudio
{
public:
    RunningAudio (QVPluginAudioProcessor&, int blockSize, std::function<void()> beforeEachBlock = {});
    ~RunningAudio();

    void waitForBlocks (long long count) const;
    long long blocks() const noexcept { return processed.load(); }
    long long samplesNotFinite() const noexcept { return notFinite.load(); }

private:
    std::atomic<bool> running { true };
    std::atomic<long long> processed { 0 }, notFinite { 0 };
    std::thread thread;
};
