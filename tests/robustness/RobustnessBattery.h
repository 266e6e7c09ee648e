#pragma once

// The checks that every form of the plug-in must pass, whether the processor is called directly
// or a built binary is loaded through a host. Failures are reported to the running test.

#include "PluginDriver.h"

#include <cstdint>

// Every sample rate with every block plan (including random sizes and, where the format allows
// them, blocks larger than announced), in a random order, once with and once without
// releaseResources between the changes: an impulse's echo arrives at the right sample, the output
// is clean and bounded, processing changes nothing in the stored state and, where it can be
// counted, allocates nothing.
void checkRatesAndBlockSizes (const MakeDriver&, std::uint64_t seed);

// 32-sample blocks at several rates, each after up to ten changes of random parameters to random
// values between 0 and 1 (exactly 0 and exactly 1 a quarter of the time each), under a tempo that
// changes now and then: the output stays finite and within the bound of its settings, and
// allocates nothing where that can be counted.
void checkRandomAutomation (const MakeDriver&, std::uint64_t seed, int runsPerRate);

// Not-a-number and infinite input samples: wherever the input a channel reads is finite, the
// output has the very bits of an instance given silence at those samples instead.
void checkNonFiniteSamplesActAsSilence (const MakeDriver&, std::uint64_t seed);

// Samples up to the largest float: once their echoes have died away, the output is finite and
// within the bound that holds for ordinary input.
void checkHugeSamplesLeaveNoTrace (const MakeDriver&, std::uint64_t seed);

// Every parameter set to values outside 0..1 and to non-finite ones while audio runs, and then
// back: once the echoes of that episode have died away, the output is finite and within the bound
// of the restored settings.
void checkHostileValuesLeaveNoTrace (const MakeDriver&, std::uint64_t seed);

// Noise through an echo with feedback at 48 kHz, in blocks of 256: what two instances that must
// sound alike are compared by.
juce::AudioBuffer<float> renderEchoes (PluginDriver&);
