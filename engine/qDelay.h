#pragma once

#include "qEffect.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

// Circular delay line; the delay in samples follows sampleRate × delayTime on every sample.
class qDelay final : public qEffect
{
public:
    static constexpr int capacity = 960000;

    explicit qDelay (const std::atomic<float>& sampleRateToFollow);

    float processSample (float x) override
    {
        if (bypass)
            return x;

        int w = writePosition + 1;
        if (w >= capacity)
            w = 0;
        writePosition = w;

        const int d = currentDelay();
        delaySamples = d;

        int r = w - d;
        if (r < 0)
            r += capacity;
        readPosition = r;

        // Unsigned: both are in [0, capacity), and a 64-bit build then needs no sign extension.
        float* const b = buffer.get();
        b[static_cast<unsigned> (w)] = x;
        return b[static_cast<unsigned> (r)];
    }

    float delayTime = 0.5f;
    int writePosition = 0;
    int delaySamples = 0;
    int readPosition = 0;

    // Delay in samples for a time in seconds, with the line's clamps applied.
    static int samplesForTime (float rate, float seconds) noexcept
    {
        const float product = rate * seconds;

        // Negative, NaN, infinite and int-overflowing products all mean "no delay".
        const int d = (product >= 0.0f && product < 2147483648.0f) ? static_cast<int> (product) : 0;
        return d >= capacity - 1 ? capacity - 1 : d;
    }

private:
    static std::uint32_t bitsOf (float v) noexcept
    {
        std::uint32_t b;
        std::memcpy (&b, &v, sizeof b);
        return b;
    }

    // samplesForTime is a pure function of the two floats: recomputed only when either one's bits change.
    int currentDelay() noexcept
    {
        const float rate = sampleRate.load (std::memory_order_relaxed);
        if (((bitsOf (rate) ^ cachedRateBits) | (bitsOf (delayTime) ^ cachedTimeBits)) != 0) // one branch for both
        {
            cachedRateBits = bitsOf (rate);
            cachedTimeBits = bitsOf (delayTime);
            cachedSamples = samplesForTime (rate, delayTime);
        }
        return cachedSamples;
    }

    // Starts as the pair (0, 0), whose delay is 0.
    std::uint32_t cachedRateBits = 0, cachedTimeBits = 0;
    int cachedSamples = 0;

    struct FreeDeleter
    {
        void operator() (float* p) const noexcept { std::free (p); }
    };

    // calloc'd so that a fresh line costs no page until audio reaches it.
    std::unique_ptr<float[], FreeDeleter> buffer;
    const std::atomic<float>& sampleRate;

public:
    const float* data() const noexcept { return buffer.get(); }
};
