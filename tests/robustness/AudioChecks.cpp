/*
 * Helpers shared by the robustness tests: default parameter values, random finite floats and noise
 * for inputs, and two sample-by-sample checks that report the first failing sample to GoogleTest.
 * OutputBound keeps a running bound on the output level. It is built with the input peak, given
 * each block's parameters through addBlock before that block runs, and its limit() then feeds
 * isClean. Its comb level and resonance only grow, its lowest frequencies only shrink, and a used
 * stage stays used, so the bound covers every block seen so far.
 */
#include "AudioChecks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

// Reads each default from ParameterTable::entries in index order, so the table must have at least
// numParameters entries.
ParameterValues defaultValues()
{
    ParameterValues values {};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = ParameterTable::entries[i].defaultValue;
    return values;
}

bool isSubnormal (float x) noexcept
{
    // Zero is excluded; any other value below FLT_MIN in magnitude, such as 1e-40, counts.
    return x != 0.0f && std::fabs (x) < FLT_MIN;
}

float randomFiniteValue (std::mt19937_64& random)
{
    // Six cases: 0 and 1 each about one time in six, uniform 0..1 one in three, and raw bit
    // patterns one in three.
    switch (random() % 6)
    {
        case 0:
            return 0.0f;
        case 1:
            return 1.0f;
        case 2:
        case 3:
            return std::uniform_real_distribution<float> (0.0f, 1.0f) (random);
        default:
            // Reinterprets 32 random bits as a float and draws again whenever they form an
            // infinity or a NaN.
            for (;;)
            {
                const auto bits = static_cast<std::uint32_t> (random());
                float v;
                std::memcpy (&v, &bits, sizeof v);
                if (std::isfinite (v))
                    return v;
            }
    }
}

void fillNoise (juce::AudioBuffer<float>& buffer, std::mt19937_64& random, float peak)
{
    // peak must not be negative; with peak 0.5 the samples fall in [-0.5, 0.5).
    std::uniform_real_distribution<float> uniform (-peak, peak);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, uniform (random));
}

::testing::AssertionResult sameBits (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
{
    // Compares bytes, so -0.0 differs from 0.0. actual must have at least as many channels and
    // samples as expected.
    for (int ch = 0; ch < expected.getNumChannels(); ++ch)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            if (std::memcmp (actual.getReadPointer (ch) + i, expected.getReadPointer (ch) + i, sizeof (float)) != 0)
                return ::testing::AssertionFailure()
                    << "channel " << ch << " sample " << i << " is " << actual.getSample (ch, i) << ", expected "
                    << expected.getSample (ch, i);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult isClean (const juce::AudioBuffer<float>& block, float bound)
{
    for (int ch = 0; ch < block.getNumChannels(); ++ch)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
        {
            const float x = block.getSample (ch, i);
            // With the default bound only infinities, NaNs and subnormals fail; exact zero passes.
            if (! std::isfinite (x) || isSubnormal (x) || std::fabs (x) > bound)
                return ::testing::AssertionFailure()
                    << "channel " << ch << " sample " << i << " of " << block.getNumSamples() << " is " << x
                    << (isSubnormal (x) ? " (subnormal)" : "") << ", bound " << bound;
        }
    }
    return ::testing::AssertionSuccess();
}

OutputBound::OutputBound (float peak)
    : inputPeak (peak)
    , comb (peak)
{
    // Starts at the largest double, so the first addBlock's min takes that block's frequency.
    for (auto& side : lowestFrequency)
        side.fill (std::numeric_limits<double>::max());
}

void OutputBound::addBlock (const ParameterValues& v, int numSamples, double sampleRate)
{
    using P = ParameterTable;
    // A switch counts as on only at exactly 1.
    const auto on = [&] (int index) { return v[size_t (index)] == 1.0f; };

    const double feedback = std::max (std::fabs (v[P::feedbackLeft]), std::fabs (v[P::feedbackRight]));
    // Runs the recursion once per sample, and it never falls. With peak 0.5 and feedback 0.5, comb
    // goes 0.5 → 0.75 → 0.875 and approaches 1.
    for (int i = 0; i < numSamples; ++i)
        comb = std::max (comb, inputPeak + feedback * comb + 1.0e-13);

    // Per side: the section switch, the three stage switches, resonance and frequency.
    const int sides[2][6] = {
        { P::filterOnButton, P::filterLPButton, P::filterHPButton, P::filterBPButton, P::filterResLeft,
          P::filterFreqLeft },
        { P::filterOnButtonB, P::filterLPButtonB, P::filterHPButtonB, P::filterBPButtonB, P::filterResRight,
          P::filterFreqRight },
    };
    double filters = 1.0;
    for (size_t side = 0; side < 2; ++side)
    {
        const auto& index = sides[side];
        // Keeps the highest resonance ever set, clamped into 0..1. Resonance 0 gives q 0.5, and
        // resonance 1 gives q 10.
        resonance[side] = std::max (resonance[side], double (std::clamp (v[size_t (index[4])], 0.0f, 1.0f)));
        const double q = 1.0 / (2.0 * (1.0 - 0.95 * resonance[side]));
        // The low-pass runs at note (1 - v) × 127, the others at note v × 127, within the band
        // the filters keep to.
        const double frequency = v[size_t (index[5])];
        double gain = 1.0;
        for (size_t stage = 0; stage < 3; ++stage)
        {
            const double note = 127.0 * (stage == 0 ? 1.0 - frequency : frequency);
            const double hertz =
                std::clamp (8.17742 * std::pow (1.05946, note), sampleRate / 24576.0, sampleRate / 2.125);
            lowestFrequency[side][stage] = std::min (lowestFrequency[side][stage], 6.28319 * hertz / sampleRate);
            // Once a stage is switched on together with its section, it stays counted in every
            // later block.
            stageUsed[side][stage] = stageUsed[side][stage] || (on (index[0]) && on (index[stage + 1]));
            if (stageUsed[side][stage])
                gain *= 2.0 * (1.5 * q + 2.0) + 4.0 / lowestFrequency[side][stage];
        }
        // Each side's product is compared with the other rather than multiplied into it. With no
        // stage used, filters stays 1.
        filters = std::max (filters, gain);
    }

    const auto outputGain = [&] (int index)
    { return on (P::onButton) ? std::pow (1.12202, 24.0 * v[size_t (index)] - 12.0) : 1.0; };
    const double gain = std::max (outputGain (P::outputLeft), outputGain (P::outputRight));
    // Example: gain 1, inputPeak 0.5, filters 1 and comb 0.5 give 1.5 × 1.0001 = 1.50015.
    limitOfLastBlock = float (gain * (inputPeak + 2.0 * filters * comb) * 1.0001);
}
