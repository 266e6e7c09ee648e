#pragma once

#include "processor/QVPluginAudioProcessor.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// A processor that accepts any layout, so the pass-through of other layouts can be shown.
class AnyLayoutProcessor : public QVPluginAudioProcessor
{
public:
    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }
};

class TestPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! reports)
            return {};
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature { numerator, denominator });
        return info;
    }

    bool reports = true;
    double bpm = 120.0;
    int numerator = 4, denominator = 4;
};

struct Stereo
{
    std::vector<float> left, right;
};

// Deterministic white noise in [-amplitude, amplitude].
Stereo noise (int length, float amplitude = 0.25f, juce::int64 seed = 1);

// Runs the signal through the processor in blocks of the given size (in place on a copy).
Stereo process (QVPluginAudioProcessor& p, const Stereo& in, int blockSize);

void setParameters (QVPluginAudioProcessor& p, std::initializer_list<std::pair<const char*, float>> values);

// The two state documents a host stores: the whole bank and the current program.
juce::MemoryBlock bankOf (QVPluginAudioProcessor& p);
juce::MemoryBlock programOf (QVPluginAudioProcessor& p);
