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

        // With no delay the read is the sample just written; passing it on skips the round trip
        // through memory that would otherwise sit on the signal path.
        if (d == 0)
            return x;
        return b[static_cast<unsigned> (r)];
    }

    float delayTime = 0.5f;
    int writePosition = 0;
    int delaySamples = 0;
    int readPosition = 0;

    // Delay in samples for a time in seconds, with the line's clamps applied.
    static int samplesForTime (float rate, float seconds) noexcept { return samplesForProduct (rate * seconds); }

private:
    // The engine runs whole blocks through the line with the delay held for the block.
    friend struct qDelayCursor;

    // Negative, NaN, infinite and int-overflowing products all mean "no delay".
    static int samplesForProduct (float product) noexcept
    {
        const int d = (product >= 0.0f && product < 2147483648.0f) ? static_cast<int> (product) : 0;
        return d >= capacity - 1 ? capacity - 1 : d;
    }

    // The delay depends on nothing but the product's bits, so its compares and conversion are
    // redone only when those change; the multiply itself stays per sample, as in the formula.
    int currentDelay() noexcept
    {
        const float product = sampleRate.load (std::memory_order_relaxed) * delayTime;
        std::uint32_t bits;
        std::memcpy (&bits, &product, sizeof bits);
        if (bits != cachedProductBits)
        {
            cachedProductBits = bits;
            cachedSamples = samplesForProduct (product);
        }
        return cachedSamples;
    }

    // Starts as the product 0, whose delay is 0.
    std::uint32_t cachedProductBits = 0;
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
