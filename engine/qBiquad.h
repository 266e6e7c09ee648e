#pragma once

#include "qEffect.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>

// Two-pole recursion shared by the three filter shapes; they differ only in their numerator.
class qBiquad : public qEffect
{
public:
    float processSample (float x) override
    {
        if (bypass)
            return x;

        const float y = b1 * x1 * g + b0 * x * g + b2 * x2 * g - a1 * y1 * g - a2 * y2 * g;
        // An overflow, or coefficients that are not numbers, would otherwise ring in the history
        // for good: the filter starts again from silence.
        if (! std::isfinite (y))
        {
            x1 = x2 = y1 = y2 = 0.0f;
            return 0.0f;
        }
        x2 = x1;
        x1 = x + 1e-13f;
        y2 = y1;
        y1 = y + 1e-13f;
        return y;
    }

    // Recomputes a0..b2 from frequency, resonance and the sample rate.
    void updateCoefficients();

    // Sets frequency and resonance, and recomputes the coefficients only if they or the sample rate
    // differ, bit for bit, from what the coefficients were last computed from: the same bits result.
    void setFrequencyAndResonance (float f, float r);

    float frequency = 0.0f;
    float resonance = 0.0f;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    float a0 = 0.0f, a1 = 0.0f, a2 = 0.0f, b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;

    // Polynomial cosine the filters use instead of a library cosine.
    static float polyCos (float w) noexcept;

protected:
    enum class Shape
    {
        lowPass,
        highPass,
        bandPass
    };

    qBiquad (const std::atomic<float>& sampleRateToFollow, Shape s, float initialHistory)
        : x1 (initialHistory)
        , x2 (initialHistory)
        , y1 (initialHistory)
        , y2 (initialHistory)
        , sampleRate (sampleRateToFollow)
        , shape (s)
    {
    }

private:
    // The engine runs the left and right filters of a shape as two lanes.
    friend struct qBiquadLanes;

    // 1 / a0, cached with the coefficients: the recursion uses the same bits per sample.
    float g = std::numeric_limits<float>::infinity();
    const std::atomic<float>& sampleRate;
    Shape shape;

    // The frequency, resonance and sample rate of the last updateCoefficients.
    std::uint32_t computedFrequency = 0, computedResonance = 0, computedRate = 0;
    bool computed = false;
};

// The frequency of MIDI-style note number n: 8.17742 × 1.05946^n Hz.
float noteToFrequency (float n) noexcept;
