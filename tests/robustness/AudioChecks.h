#pragma once

#include "processor/ParameterTable.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <random>

using ParameterValues = std::array<float, ParameterTable::numParameters>;

ParameterValues defaultValues();

bool isSubnormal (float x) noexcept;

// Any finite float: the ends and the inside of 0..1 most often, any other bit pattern otherwise.
float randomFiniteValue (std::mt19937_64& random);

// Uniform noise in [-peak, peak] over the whole buffer.
void fillNoise (juce::AudioBuffer<float>& buffer, std::mt19937_64& random, float peak);

// Fails at the first sample where the two differ in any bit.
::testing::AssertionResult sameBits (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected);

// Fails at the first sample that is not finite, is subnormal or lies beyond ±bound.
::testing::AssertionResult isClean (const juce::AudioBuffer<float>& block,
                                    float bound = std::numeric_limits<float>::max());

// How loud the output can get, for input no louder than inputPeak and parameters within 0..1,
// given the settings of every block so far:
//   out <= gain × ((1 - mix) × dry + mix × wet),   wet <= 2 × filters × comb   (the pan matrix)
// The comb's line holds the input plus feedback times an earlier line value, so its bound grows
// by that recursion at the largest feedback of each block (with feedback 1, by the input peak
// every sample). A filter stage of resonance r has Q = 1 / (2 (1 - 0.95 r)) and sums its impulse
// response to at most 1.5 Q + 2 at any frequency and rate; twice that covers the stage's own
// response to its history when its settings change. Nothing is smoothed, so a stage switched to
// an angular frequency w acts on a history that may alternate in sign: its free response then
// reaches 4 / w times the history's level. Stages count from the block in which they are first
// switched on, at the lowest frequency they have had.
class OutputBound
{
public:
    explicit OutputBound (float inputPeak);

    // The settings of the next block, which then runs numSamples samples at the given rate.
    void addBlock (const ParameterValues& values, int numSamples, double sampleRate);
    float limit() const noexcept { return limitOfLastBlock; }

private:
    float inputPeak;
    double comb;
    std::array<double, 2> resonance {};
    std::array<std::array<bool, 3>, 2> stageUsed {};
    std::array<std::array<double, 3>, 2> lowestFrequency {};
    float limitOfLastBlock = 0.0f;
};
