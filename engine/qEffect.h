#pragma once

#include <cstdint>
#include <cstring>

// x, or 0 when x is not finite. Masked rather than branched, so odd values cost no mispredictions.
inline float finiteOrZero (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    bits &= ((bits & 0x7f800000u) == 0x7f800000u) - 1u;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

// Base of every DSP object: one sample (or one interleaved frame) per call.
class qEffect
{
public:
    virtual ~qEffect() = default;

    virtual float* processFrame (float* frame, int /*numChannels*/) { return frame; }
    virtual float processSample (float x) { return x; }

    bool bypass = false;
};
