#pragma once

#include "qDelaySyncCS.h"

#include <cstddef>
#include <cstring>
#include <random>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

// Engine settings shared by the benchmark and the instruction-count runner.
namespace engineBench
{
enum class Setting
{
    standard,
    heavy
};

constexpr float sampleRate = 48000.0f;

// "default" or "heavy"; false for anything else.
inline bool parseSetting (const char* text, Setting& s)
{
    if (std::strcmp (text, "default") == 0)
        s = Setting::standard;
    else if (std::strcmp (text, "heavy") == 0)
        s = Setting::heavy;
    else
        return false;
    return true;
}

// Writes the parameters in the processor's order. The processor repeats this every block, so
// the ping-pong pre-delay ends up seeing the new delay time; two passes reach that steady state.
inline void apply (qDelaySyncCS& e, Setting s)
{
    const bool heavy = s == Setting::heavy;
    const float delayValue = heavy ? 0.5f : 0.0f;
    const float frequencyValue = heavy ? 0.5f : 0.0f;
    const float resonanceValue = heavy ? 0.5f : 0.0f;
    const float feedback = heavy ? 0.9f : 0.0f;

    e.globalSampleRate.store (sampleRate);

    for (int pass = 0; pass < 2; ++pass)
    {
        e.combLeft->feedback = feedback;
        e.combRight->feedback = feedback;
        e.syncOn = heavy;
        e.tempo = 120.0f;
        e.dotted = false;
        e.triplet = false;
        e.pingPong = heavy;
        e.filterOnLeft = e.filterOnRight = true;
        e.filterLPLeft = e.filterLPRight = true;
        e.filterHPLeft = e.filterHPRight = heavy;
        e.filterBPLeft = e.filterBPRight = heavy;

        e.setPreDelayLeft (0.0f);
        e.setPreDelayRight (0.0f);
        e.setDelayLeft (delayValue);
        e.setDelayRight (delayValue);
        e.setFilterFrequencyLeft (frequencyValue);
        e.setFilterFrequencyRight (frequencyValue);

        // Same scaling as the processor's resonance parameter.
        const auto resonance = static_cast<float> (0.95 * resonanceValue);
        for (qBiquad* f :
             { static_cast<qBiquad*> (e.lowPassLeft.get()), static_cast<qBiquad*> (e.highPassLeft.get()),
               static_cast<qBiquad*> (e.bandPassLeft.get()), static_cast<qBiquad*> (e.lowPassRight.get()),
               static_cast<qBiquad*> (e.highPassRight.get()), static_cast<qBiquad*> (e.bandPassRight.get()) })
        {
            f->resonance = resonance;
            f->updateCoefficients();
        }

        e.panLeft = 0.0f;
        e.panRight = 0.0f;
        e.bypass = false;
    }
}

// Stereo white noise at ±0.25 in two channel buffers, made once so that the timed loop only reads it.
struct Noise
{
    std::vector<float> left, right;
};

inline Noise whiteNoise (std::size_t frames)
{
    std::mt19937 rng (20240611);
    std::uniform_real_distribution<float> noise (-0.25f, 0.25f);
    Noise n { std::vector<float> (frames), std::vector<float> (frames) };
    for (std::size_t i = 0; i < frames; ++i)
    {
        n.left[i] = noise (rng);
        n.right[i] = noise (rng);
    }
    return n;
}

// The processor runs the engine with denormals flushed; do the same so the numbers compare.
inline void flushDenormals()
{
#if defined(__SSE__)
    _mm_setcsr (_mm_getcsr() | 0x8040);
#endif
}
} // namespace engineBench
