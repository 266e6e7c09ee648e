#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <memory>
#include <optional>

// The host's tempo, as the battery sets it; no position is reported when bpm is not set.
class TempoPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! bpm.hasValue())
            return {};
        PositionInfo info;
        info.setBpm (*bpm);
        info.setTimeSignature (TimeSignature { 4, 4 });
        return info;
    }

    juce::Optional<double> bpm;
};

// One plug-in instance as the battery drives it: the calls a host makes, whether the processor
// is called directly or a built binary is loaded through a host.
class PluginDriver
{
public:
    virtual ~PluginDriver() = default;

    virtual void prepare (double sampleRate, int announcedBlockSize) = 0;
    virtual void release() = 0;
    // As host automation does it, by the host-facing index.
    virtual void setValue (int index, float value) = 0;
    virtual void process (juce::AudioBuffer<float>& block) = 0;
    // The state a host would store, to show that nothing is lost.
    virtual juce::MemoryBlock state() = 0;
    // The heap allocations made while processing, where they can be counted.
    virtual std::optional<int> allocationsWhileProcessing() const { return std::nullopt; }

    TempoPlayHead playHead;
};

using MakeDriver = std::function<std::unique_ptr<PluginDriver>()>;
