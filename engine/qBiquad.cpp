/*
 * Computes the biquad coefficients from frequency, resonance and the followed sample rate, and
 * skips that work when none of the three changed bit for bit. setFrequencyAndResonance stores the
 * new values and calls updateCoefficients only on a change; updateCoefficients records the bits it
 * used. noteToFrequency maps note numbers to hertz for the callers that set frequencies.
 */
#include "qBiquad.h"

#include <cmath>
#include <cstring>

namespace
{
std::uint32_t bitsOf (float v) noexcept
{
    std::uint32_t b;
    std::memcpy (&b, &v, sizeof b);
    return b;
}
} // namespace

float qBiquad::polyCos (float w) noexcept
{
    const float t = w * w;
    float c = 2.47609e-5 - 2.605e-7 * t;
    c = c * t - 0.00138884;
    c = c * t + 0.0416666;
    c = c * t - 0.499923;
    c = c * t + 1;
    return c;
}

void qBiquad::updateCoefficients()
{
    const float fs = sampleRate.load (std::memory_order_relaxed);
    computedFrequency = bitsOf (frequency);
    computedResonance = bitsOf (resonance);
    computedRate = bitsOf (fs);
    computed = true;

    // The frequency is held within [fs / 24576, fs / 2.125]; at 44100 Hz that is about 1.79 Hz to
    // 20753 Hz.
    const float upper = fs / 2.125f;
    const float lower = fs / 24576.0f;
    const float f = frequency > upper ? upper : (lower > frequency ? lower : frequency);

    // w is the angle per sample, 2π f / fs, formed in double and then narrowed to float.
    const float w = static_cast<float> ((6.28319 / fs) * f);
    const float s = std::sin (w);
    const float c = polyCos (w);
    // Resonance 0 gives alpha = sin w; as resonance nears 1, alpha shrinks toward 0.
    const float alpha = (1.0f - resonance) * s;

    a0 = 1.0f + alpha;
    a1 = -2.0f * c;
    a2 = 1.0f - alpha;

    switch (shape)
    {
        case Shape::lowPass:
            b0 = (1.0f - c) / 2.0f;
            b1 = 1.0f - c;
            b2 = (1.0f - c) / 2.0f;
            break;
        case Shape::highPass:
            b0 = (1.0f + c) / 2.0f;
            b1 = -(1.0f + c);
            b2 = (1.0f + c) / 2.0f;
            break;
        case Shape::bandPass:
            b0 = s / 2.0f;
            b1 = 0.0f;
            b2 = -s / 2.0f;
            break;
    }

    g = 1.0f / a0;
}

void qBiquad::setFrequencyAndResonance (float f, float r)
{
    frequency = f;
    resonance = r;
    // Also recomputes when the sample rate changed since the last computation, even if f and r are
    // unchanged.
    if (! computed || bitsOf (f) != computedFrequency || bitsOf (r) != computedResonance
        || bitsOf (sampleRate.load (std::memory_order_relaxed)) != computedRate)
        updateCoefficients();
}

float noteToFrequency (float n) noexcept
{
    // Note 69 gives about 440 Hz, since 8.17742 × 1.05946^69 ≈ 440.
    return static_cast<float> (8.17742 * std::pow (1.05946f, n));
}
