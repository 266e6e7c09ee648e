#pragma once

#include "qEffect.h"

#include <atomic>
#include <cstdlib>
#include <memory>

// Circular delay line; the delay in samples follows sampleRate × delayTime on every sample.
class qDelay final : public qEffect
{
public:
    static constexpr int capacity = 960000;

    explicit qDelay (const std::atomic<float>& sampleRateToFollow);

    float processSample (float x) override;

    float delayTime = 0.5f;
    int writePosition = 0;
    int delaySamples = 0;
    int readPosition = 0;

    // Delay in samples for a time in seconds, with the line's clamps applied.
    static int samplesForTime (float sampleRate, float seconds) noexcept;

private:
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
