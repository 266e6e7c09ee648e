/*
 * Helpers shared by the processor tests: deterministic noise, running a signal through
 * processBlock in blocks of a chosen size, setting parameters by name, and fetching the bank and
 * program state blocks.
 */
#include "ProcessorTestSupport.h"

Stereo noise (int length, float amplitude, juce::int64 seed)
{
    juce::Random random (seed);
    Stereo s { std::vector<float> (size_t (length)), std::vector<float> (size_t (length)) };
    for (int i = 0; i < length; ++i)
    {
        // Two draws per frame, left then right, so a seed always gives the same pair; nextFloat's
        // [0, 1) maps onto [-amplitude, amplitude).
        s.left[size_t (i)] = amplitude * (2.0f * random.nextFloat() - 1.0f);
        s.right[size_t (i)] = amplitude * (2.0f * random.nextFloat() - 1.0f);
    }
    return s;
}

Stereo process (QVPluginAudioProcessor& p, const Stereo& in, int blockSize)
{
    Stereo out = in;
    juce::MidiBuffer midi;
    const int length = int (in.left.size());
    for (int start = 0; start < length; start += blockSize)
    {
        // The last block may be shorter: 300 frames at 64 give four blocks of 64 and one of 44.
        const int n = std::min (blockSize, length - start);
        float* channels[] = { out.left.data() + start, out.right.data() + start };
        // The buffer wraps out's memory, so processBlock writes the result straight into the copy.
        juce::AudioBuffer<float> block (channels, 2, n);
        p.processBlock (block, midi);
    }
    return out;
}

void setParameters (QVPluginAudioProcessor& p, std::initializer_list<std::pair<const char*, float>> values)
{
    for (const auto& [name, value] : values)
    {
        const int index = ParameterTable::indexOf (name);
        // A failing assertion here ends only setParameters, and the names after it are not set.
        ASSERT_GE (index, 0) << name;
        p.setParameter (index, value);
    }
}

juce::MemoryBlock bankOf (QVPluginAudioProcessor& p)
{
    juce::MemoryBlock b;
    p.getStateInformation (b);
    return b;
}

juce::MemoryBlock programOf (QVPluginAudioProcessor& p)
{
    juce::MemoryBlock b;
    p.getCurrentProgramStateInformation (b);
    return b;
}
