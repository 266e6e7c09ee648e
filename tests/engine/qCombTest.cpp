/*
 * Checks qComb sample by sample against hand-worked outputs and a double-precision difference
 * equation. Each test uses a small wrapper that sets the shared rate to 1, so that delay times
 * count samples. The tests cover impulse responses, the zero-delay one-pole case, avoiding
 * subnormals while decaying, bypass leaving the loop frozen, and recovery after non-finite
 * feedback has passed through the line.
 */
#include "qComb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
// A rate of 1 Hz makes delayTime read directly in samples.
struct CombWithDelay
{
    // Writes delay and feedback straight into the comb's public fields; processSample is called
    // with no other setup.
    explicit CombWithDelay (int delaySamples, float feedback)
    {
        comb.delay.delayTime = static_cast<float> (delaySamples);
        comb.feedback = feedback;
    }

    // Must be declared before comb, because members are initialised in declaration order and
    // comb's initialiser uses this rate.
    std::atomic<float> sampleRate { 1.0f };
    qComb comb { sampleRate };
};
} // namespace

TEST (qComb, OneSampleDelayImpulseRepeatsEveryOtherSample)
{
    CombWithDelay c (1, 0.5f);
    // By y[n] = x[n-1] + 0.5 * y[n-2]: y[1] = x[0] = 1, y[3] = 0.5 * y[1] = 0.5, y[5] = 0.25, and
    // every even sample stays 0.
    const float expected[] = { 0.0f, 1.0f, 0.0f, 0.5f, 0.0f, 0.25f, 0.0f, 0.125f, 0.0f, 0.0625f };

    for (int n = 0; n < 10; ++n)
        EXPECT_NEAR (c.comb.processSample (n == 0 ? 1.0f : 0.0f), expected[n], 1e-12) << "sample " << n;
}

// y[n] = x[n - d] + fb * y[n - d - 1], evaluated in double; d = 0 makes it a one-pole.
class qCombReference : public testing::TestWithParam<std::tuple<int, float>>
{
};

TEST_P (qCombReference, MatchesTheDifferenceEquation)
{
    const auto [d, feedback] = GetParam();
    CombWithDelay c (d, feedback);

    std::mt19937 rng (1234);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    // Six loop periods of d + 1 samples plus 500 more, so even d = 3000 sees the feedback come
    // round several times.
    const int length = 6 * (d + 1) + 500;
    std::vector<float> x (static_cast<size_t> (length));
    std::vector<double> y (static_cast<size_t> (length));
    for (auto& v : x)
        v = noise (rng);

    for (int n = 0; n < length; ++n)
    {
        // Samples before the start count as zero, matching a line that starts empty.
        const double delayed = n - d >= 0 ? x[static_cast<size_t> (n - d)] : 0.0;
        const double fed = n - d - 1 >= 0 ? y[static_cast<size_t> (n - d - 1)] : 0.0;
        y[static_cast<size_t> (n)] = delayed + static_cast<double> (feedback) * fed;

        const float got = c.comb.processSample (x[static_cast<size_t> (n)]);
        // The tolerance is relative, 1e-5 scaled by the magnitude, because with feedback 0.99 the
        // output grows well past 1 and float rounding grows with it.
        ASSERT_NEAR (got, y[static_cast<size_t> (n)], 1e-5 * (1.0 + std::abs (y[static_cast<size_t> (n)])))
            << "sample " << n;
    }
}

// Covers d = 0 as a one-pole, negative feedback, a 3000-sample line with feedback near 1, and
// feedback 0, where the comb is a pure delay.
INSTANTIATE_TEST_SUITE_P (DelaysAndFeedbacks, qCombReference,
                          testing::Values (std::make_tuple (0, 0.5f), std::make_tuple (0, -0.9f),
                                           std::make_tuple (1, 0.5f), std::make_tuple (7, -0.75f),
                                           std::make_tuple (100, 0.9f), std::make_tuple (3000, 0.99f),
                                           std::make_tuple (50, 0.0f)));

TEST (qComb, ZeroDelayIsAOnePoleThatSettlesAtDcGain)
{
    CombWithDelay c (0, 0.5f);
    // The first output equals the input: x[0] plus 0.5 times an initial output of zero.
    EXPECT_EQ (c.comb.processSample (1.0f), 1.0f);

    float y = 0.0f;
    for (int n = 0; n < 200; ++n)
        y = c.comb.processSample (1.0f);
    // With d = 0, y[n] = x[n] + 0.5 * y[n-1]; for constant input 1 it converges to 1 / (1 - 0.5) =
    // 2.
    EXPECT_NEAR (y, 2.0f, 1e-6f);
}

// Without the small offset the decaying loop would spend thousands of samples in subnormals.
TEST (qComb, DecayingFeedbackNeverGoesSubnormal)
{
    CombWithDelay c (1, 0.5f);
    // Halving every two samples from 1 passes 2^-126, the smallest normal float, after about 252
    // samples, so 4000 samples span the whole stretch where subnormals would appear.
    for (int n = 0; n < 4000; ++n)
    {
        const float y = c.comb.processSample (n == 0 ? 1.0f : 0.0f);
        ASSERT_NE (std::fpclassify (y), FP_SUBNORMAL) << "sample " << n;
        // The stored feedback memory is checked as well as the output, since a subnormal there
        // would keep circulating.
        ASSERT_NE (std::fpclassify (c.comb.feedbackMemory), FP_SUBNORMAL) << "sample " << n;
    }
}

TEST (qComb, BypassPassesInputAndFreezesTheLoop)
{
    CombWithDelay c (3, 0.5f);
    c.comb.processSample (1.0f);
    c.comb.processSample (0.5f);

    // Captured before bypass is set, so the checks below show that neither the feedback memory nor
    // the write position moved.
    const float memory = c.comb.feedbackMemory;
    const int w = c.comb.delay.writePosition;
    c.comb.bypass = true;

    // Bypassed output is the input exactly, even for values well outside [-1, 1].
    EXPECT_EQ (c.comb.processSample (0.3f), 0.3f);
    EXPECT_EQ (c.comb.processSample (-7.0f), -7.0f);
    EXPECT_EQ (c.comb.feedbackMemory, memory);
    EXPECT_EQ (c.comb.delay.writePosition, w);
}

// Whatever circulates in the line stays there: a sum that is not finite enters as silence, so the
// comb plays on once the feedback is sane again.
TEST (qComb, NonFiniteSumsEnterTheLineAsSilence)
{
    // NaN, infinity, and a finite 1e30 whose product with the 1e30 first input overflows float.
    const float hostile[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f };
    for (const float feedback : hostile)
    {
        CombWithDelay c (3, feedback);
        for (int n = 0; n < 40; ++n)
            c.comb.processSample (n == 0 ? 1e30f : 0.25f);
        // Feedback is restored without resetting the comb, to show that it recovers on its own.
        c.comb.feedback = 0.5f;
        for (int n = 0; n < 40; ++n)
            EXPECT_TRUE (std::isfinite (c.comb.processSample (0.25f))) << feedback << ", sample " << n;
        // Samples the whole line at a stride of 997 instead of every index.
        for (int n = 0; n < qDelay::capacity; n += 997)
            ASSERT_TRUE (std::isfinite (c.comb.delay.data()[n])) << feedback << ", line index " << n;
    }
}
