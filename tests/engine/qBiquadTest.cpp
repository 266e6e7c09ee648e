/*
 * Tests the three second-order filter shapes through their shared qBiquad interface. They check
 * the computed coefficients against a double-precision evaluation of the same formulas, the
 * frequency clamp and when the sample rate is read, and the accuracy of the polynomial cosine.
 * Further tests run processSample against a double reference recursion and check the DC gain, the
 * decay of a silent tail and the level it settles at. They also check that bypass leaves the
 * histories alone and that a non-finite output restarts the filter from silence. Each filter is
 * built on a std::atomic<float> rate that must stay in scope while the filter is used.
 */
#include "qBP2p.h"
#include "qHP2p.h"
#include "qLP2p.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace
{
enum class Kind
{
    lowPass,
    highPass,
    bandPass
};

const char* name (Kind k)
{
    switch (k)
    {
        case Kind::lowPass:
            return "low-pass";
        case Kind::highPass:
            return "high-pass";
        case Kind::bandPass:
            return "band-pass";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

// The rate is passed as an atomic, which cannot be copied, and the rate test below shows it is
// read at update time. The atomic must therefore outlive the filter.
std::unique_ptr<qBiquad> makeFilter (Kind k, const std::atomic<float>& sampleRate)
{
    switch (k)
    {
        case Kind::lowPass:
            return std::make_unique<qLP2p> (sampleRate);
        case Kind::highPass:
            return std::make_unique<qHP2p> (sampleRate);
        case Kind::bandPass:
            return std::make_unique<qBP2p> (sampleRate);
    }
    return nullptr;
}

struct Coefficients
{
    double a0, a1, a2, b0, b1, b2;
};

// The coefficient formulas evaluated in double, without the float roundings of the filter.
Coefficients referenceCoefficients (Kind k, double fs, double frequency, double resonance)
{
    // The clamp band, here in double. At 44.1 kHz it spans about 1.79 Hz to 20753 Hz.
    const double upper = fs / 2.125;
    const double lower = fs / 24576.0;
    const double f = frequency > upper ? upper : (frequency < lower ? lower : frequency);

    const double w = 6.28319 / fs * f;
    const double s = std::sin (w);
    const double t = w * w;
    // The same polynomial as the filter's, in Horner form.
    const double c = ((((-2.605e-7 * t + 2.47609e-5) * t - 0.00138884) * t + 0.0416666) * t - 0.499923) * t + 1.0;
    const double alpha = (1.0 - resonance) * s;

    // The a coefficients are shared by every shape; only the b coefficients depend on it.
    Coefficients r { 1.0 + alpha, -2.0 * c, 1.0 - alpha, 0.0, 0.0, 0.0 };
    switch (k)
    {
        case Kind::lowPass:
            r.b0 = (1.0 - c) / 2.0;
            r.b1 = 1.0 - c;
            r.b2 = (1.0 - c) / 2.0;
            break;
        case Kind::highPass:
            r.b0 = (1.0 + c) / 2.0;
            r.b1 = -(1.0 + c);
            r.b2 = (1.0 + c) / 2.0;
            break;
        case Kind::bandPass:
            r.b0 = s / 2.0;
            r.b1 = 0.0;
            r.b2 = -s / 2.0;
            break;
    }
    return r;
}

// Relative, plus a couple of float steps at 1: 1 - c cancels to nothing near DC.
void expectClose (float got, double expected, const char* what)
{
    // The absolute part is about 2.4e-7. At 30 Hz and 96 kHz, 1 - c is only about 2e-6, so the
    // relative part alone would demand far more than float precision.
    EXPECT_NEAR (got, expected, 1e-5 * std::abs (expected) + 2.0 * FLT_EPSILON) << what;
}

void expectSameCoefficients (const qBiquad& a, const qBiquad& b)
{
    // Exact equality: a clamped frequency must give the same floats as the band edge itself.
    EXPECT_EQ (a.a0, b.a0);
    EXPECT_EQ (a.a1, b.a1);
    EXPECT_EQ (a.a2, b.a2);
    EXPECT_EQ (a.b0, b.b0);
    EXPECT_EQ (a.b1, b.b1);
    EXPECT_EQ (a.b2, b.b2);
}

constexpr Kind allKinds[] = { Kind::lowPass, Kind::highPass, Kind::bandPass };
} // namespace

TEST (qBiquad, CoefficientsMatchADoublePrecisionEvaluation)
{
    // The 25 kHz case is above the upper edge at 44.1 and 48 kHz only, because at 96 kHz the edge
    // is about 45176 Hz.
    const float rates[] = { 44100.0f, 48000.0f, 96000.0f };
    // 0 and 1 Hz sit under every rate's lower edge; 25 kHz is above it at 44.1 and 48 kHz only.
    const float frequencies[] = { -50.0f, 0.0f, 1.0f, 30.0f, 100.0f, 1000.0f, 5000.0f, 15000.0f, 25000.0f, 1.0e6f };
    const float resonances[] = { 0.0f, 0.5f, 0.95f };

    for (const auto kind : allKinds)
        for (const float fs : rates)
            for (const float f : frequencies)
                for (const float res : resonances)
                {
                    SCOPED_TRACE (testing::Message() << name (kind) << " fs " << fs << " f " << f << " res " << res);
                    std::atomic<float> sampleRate { fs };
                    auto filter = makeFilter (kind, sampleRate);
                    filter->frequency = f;
                    filter->resonance = res;
                    filter->updateCoefficients();

                    const auto r = referenceCoefficients (kind, fs, f, res);
                    expectClose (filter->a0, r.a0, "a0");
                    expectClose (filter->a1, r.a1, "a1");
                    expectClose (filter->a2, r.a2, "a2");
                    expectClose (filter->b0, r.b0, "b0");
                    expectClose (filter->b1, r.b1, "b1");
                    expectClose (filter->b2, r.b2, "b2");
                }
}

TEST (qBiquad, FrequencyOutsideTheBandUsesTheBandEdge)
{
    for (const auto kind : allKinds)
        for (const float fs : { 44100.0f, 48000.0f, 96000.0f })
        {
            SCOPED_TRACE (testing::Message() << name (kind) << " fs " << fs);
            std::atomic<float> sampleRate { fs };
            auto edge = makeFilter (kind, sampleRate);
            auto outside = makeFilter (kind, sampleRate);
            edge->resonance = outside->resonance = 0.3f;

            // The edge is written with the same float expression the clamp uses, so the two values
            // are identical.
            edge->frequency = fs / 2.125f;
            edge->updateCoefficients();
            for (const float f : { fs / 2.0f, 1.0e9f, std::numeric_limits<float>::infinity() })
            {
                outside->frequency = f;
                outside->updateCoefficients();
                expectSameCoefficients (*outside, *edge);
            }

            edge->frequency = fs / 24576.0f;
            edge->updateCoefficients();
            // fs / 30000 lies just under the lower edge fs / 24576.
            for (const float f : { 0.0f, -1.0f, fs / 30000.0f, -std::numeric_limits<float>::infinity() })
            {
                outside->frequency = f;
                outside->updateCoefficients();
                expectSameCoefficients (*outside, *edge);
            }
        }
}

TEST (qBiquad, CoefficientsFollowTheRateAtUpdateTime)
{
    std::atomic<float> sampleRate { 44100.0f };
    qLP2p filter (sampleRate);
    filter.frequency = 1000.0f;
    // The rate changes after construction, and the coefficients must follow the new 96 kHz rate.
    sampleRate.store (96000.0f);
    filter.updateCoefficients();

    const auto r = referenceCoefficients (Kind::lowPass, 96000.0, 1000.0, 0.0);
    expectClose (filter.a1, r.a1, "a1");
    expectClose (filter.b0, r.b0, "b0");
}

TEST (qBiquad, PolynomialCosineStaysCloseToCos)
{
    // The test expects exactly 1 at zero.
    EXPECT_EQ (qBiquad::polyCos (0.0f), 1.0f);

    // The widest w the filters can reach is at the upper clamp, 2π / 2.125.
    const int steps = 20000;
    double worstLow = 0.0, worstAll = 0.0;
    for (int i = 0; i <= steps; ++i)
    {
        // The upper clamp gives w = 6.28319 / 2.125, about 2.957. The error bound is tighter at
        // and below 0.5, covering most audio frequencies.
        const float w = static_cast<float> (i * (6.28319 / 2.125) / steps);
        const double err = std::abs (qBiquad::polyCos (w) - std::cos (static_cast<double> (w)));
        worstAll = std::max (worstAll, err);
        if (w <= 0.5f)
            worstLow = std::max (worstLow, err);
    }

    EXPECT_LT (worstLow, 2.5e-5);
    EXPECT_LT (worstAll, 5.0e-4);
}

TEST (qBiquad, HistoriesStartAtZeroExceptTheHighPassOffset)
{
    std::atomic<float> sampleRate { 48000.0f };
    qLP2p lp (sampleRate);
    qHP2p hp (sampleRate);
    qBP2p bp (sampleRate);

    for (const qBiquad* f : { static_cast<qBiquad*> (&lp), static_cast<qBiquad*> (&bp) })
    {
        EXPECT_EQ (f->x1, 0.0f);
        EXPECT_EQ (f->x2, 0.0f);
        EXPECT_EQ (f->y1, 0.0f);
        EXPECT_EQ (f->y2, 0.0f);
    }
    // Only the high-pass starts at the small offset, and the engine reference model starts its own
    // high-pass the same way.
    EXPECT_EQ (hp.x1, 1e-13f);
    EXPECT_EQ (hp.x2, 1e-13f);
    EXPECT_EQ (hp.y1, 1e-13f);
    EXPECT_EQ (hp.y2, 1e-13f);
}

// The recursion against the textbook difference equation on the filter's own coefficients,
// so that a swapped history or sign shows while coefficient rounding does not.
TEST (qBiquad, RecursionMatchesTheDifferenceEquation)
{
    struct Setting
    {
        float fs, frequency, resonance;
        double tolerance;
    };
    // Poles close to DC amplify the float rounding of the recursion, hence the looser last case.
    const Setting settings[] = {
        { 48000.0f, 1000.0f, 0.5f, 2e-5 },
        { 44100.0f, 12000.0f, 0.9f, 2e-5 },
        { 96000.0f, 80.0f, 0.0f, 1e-3 },
    };

    for (const auto kind : allKinds)
        for (const auto& s : settings)
        {
            SCOPED_TRACE (testing::Message()
                          << name (kind) << " fs " << s.fs << " f " << s.frequency << " res " << s.resonance);
            std::atomic<float> sampleRate { s.fs };
            auto filter = makeFilter (kind, sampleRate);
            filter->frequency = s.frequency;
            filter->resonance = s.resonance;
            filter->updateCoefficients();

            // The reference starts from the filter's own histories, offset included, but it adds
            // no offset as it runs. The tolerance absorbs that difference.
            double x1 = filter->x1, x2 = filter->x2, y1 = filter->y1, y2 = filter->y2;
            std::mt19937 rng (99);
            std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

            for (int n = 0; n < 4000; ++n)
            {
                const float x = noise (rng);
                // Divides by a0 in double, where the filter's own rounding may differ, so only
                // swapped terms or signs exceed the tolerance.
                const double y =
                    (filter->b0 * double (x) + filter->b1 * x1 + filter->b2 * x2 - filter->a1 * y1 - filter->a2 * y2)
                    / filter->a0;
                x2 = x1;
                x1 = x;
                y2 = y1;
                y1 = y;

                // The tolerance is relative to 1 + |y|. ASSERT stops at the first sample that
                // strays.
                ASSERT_NEAR (filter->processSample (x), y, s.tolerance * (1.0 + std::abs (y))) << "sample " << n;
            }
        }
}

TEST (qBiquad, ConstantInputSettlesAtTheShapesDcGain)
{
    for (const auto kind : allKinds)
        for (const float f : { 200.0f, 1000.0f, 10000.0f })
            for (const float res : { 0.0f, 0.5f, 0.9f })
            {
                SCOPED_TRACE (testing::Message() << name (kind) << " f " << f << " res " << res);
                std::atomic<float> sampleRate { 48000.0f };
                auto filter = makeFilter (kind, sampleRate);
                filter->frequency = f;
                filter->resonance = res;
                filter->updateCoefficients();

                float y = 0.0f;
                // 100000 samples let even a pole close to 1 settle fully.
                for (int n = 0; n < 100000; ++n)
                    y = filter->processSample (1.0f);

                // The b coefficients of the low-pass sum to 2(1 - c), and its a coefficients to 2
                // - 2c, so its DC gain is 1. For high-pass and band-pass the b coefficients sum to
                // 0.
                EXPECT_NEAR (y, kind == Kind::lowPass ? 1.0f : 0.0f, 1e-4f);
            }
}

// Without the small offsets a silent tail would decay through subnormals.
TEST (qBiquad, DecayingTailNeverGoesSubnormal)
{
    for (const auto kind : allKinds)
    {
        SCOPED_TRACE (name (kind));
        std::atomic<float> sampleRate { 48000.0f };
        auto filter = makeFilter (kind, sampleRate);
        filter->frequency = 1000.0f;
        filter->updateCoefficients();

        for (int n = 0; n < 20000; ++n)
        {
            const float y = filter->processSample (n == 0 ? 1.0f : 0.0f);
            // Both the output and every history are checked, since a subnormal could appear in
            // either.
            ASSERT_NE (std::fpclassify (y), FP_SUBNORMAL) << "sample " << n;
            for (const float h : { filter->x1, filter->x2, filter->y1, filter->y2 })
                ASSERT_NE (std::fpclassify (h), FP_SUBNORMAL) << "sample " << n;
        }
    }
}

// Both history offsets feed the loop: with x = 0, silence settles where
// a0 y = (b1 + b2) e - (a1 + a2) (y + e).
TEST (qBiquad, SilenceSettlesAtTheOffsetFixedPoint)
{
    for (const auto kind : allKinds)
    {
        SCOPED_TRACE (name (kind));
        std::atomic<float> sampleRate { 48000.0f };
        auto filter = makeFilter (kind, sampleRate);
        filter->frequency = 1000.0f;
        filter->resonance = 0.5f;
        filter->updateCoefficients();

        float y = 0.0f;
        for (int n = 0; n < 100000; ++n)
            y = filter->processSample (0.0f);

        // The offset is taken as the float 1e-13 widened to double, the value the filter actually
        // adds.
        const double e = 1e-13f;
        const double aSum = double (filter->a0) + filter->a1 + filter->a2;
        // With both histories carrying e, a0 y = (b1 + b2) e - (a1 + a2)(y + e). Moving the y
        // terms to the left gives this quotient over a0 + a1 + a2.
        const double expected = e * (double (filter->b1) + filter->b2 - filter->a1 - filter->a2) / aSum;
        EXPECT_NEAR (y, expected, 1e-3 * std::abs (expected));
    }
}

TEST (qBiquad, BypassPassesInputAndKeepsHistory)
{
    std::atomic<float> sampleRate { 48000.0f };
    qBP2p filter (sampleRate);
    filter.frequency = 1000.0f;
    filter.updateCoefficients();
    filter.processSample (1.0f);
    filter.processSample (0.5f);

    const float x1 = filter.x1, x2 = filter.x2, y1 = filter.y1, y2 = filter.y2;
    // While bypassed, the input is returned as is and every history stays exactly where it was.
    filter.bypass = true;
    EXPECT_EQ (filter.processSample (0.7f), 0.7f);
    EXPECT_EQ (filter.x1, x1);
    EXPECT_EQ (filter.x2, x2);
    EXPECT_EQ (filter.y1, y1);
    EXPECT_EQ (filter.y2, y2);
}

// An output that is not finite would stay in the history for good: the filter starts again from
// silence and then runs on exactly as a fresh one.
TEST (qBiquad, OutputThatIsNotFiniteRestartsFromSilence)
{
    std::atomic<float> sampleRate { 48000.0f };
    const float hostile[] = { std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN() };
    for (const float x : hostile)
    {
        qBP2p filter (sampleRate), fresh (sampleRate);
        for (qBP2p* f : { &filter, &fresh })
        {
            f->frequency = 1000.0f;
            f->resonance = 0.5f;
            f->updateCoefficients();
        }
        filter.processSample (0.3f);
        // The non-finite sample itself returns 0, and all four histories are cleared.
        EXPECT_EQ (filter.processSample (x), 0.0f) << x;
        EXPECT_EQ (filter.x1, 0.0f);
        EXPECT_EQ (filter.x2, 0.0f);
        EXPECT_EQ (filter.y1, 0.0f);
        EXPECT_EQ (filter.y2, 0.0f);
        // Clears the fresh filter's histories to zero, matching the state the restarted filter is
        // left in.
        fresh.x1 = fresh.x2 = fresh.y1 = fresh.y2 = 0.0f;
        for (int n = 0; n < 64; ++n)
        {
            const float in = n == 0 ? 1.0f : 0.0f;
            // After the restart the two filters agree bit for bit on an impulse.
            ASSERT_EQ (filter.processSample (in), fresh.processSample (in)) << x << ", sample " << n;
        }
    }
}

TEST (noteToFrequency, FollowsTheEqualTemperedCurve)
{
    // Note 0 returns the base frequency exactly.
    EXPECT_EQ (noteToFrequency (0.0f), 8.17742f);
    EXPECT_NEAR (noteToFrequency (69.0f), 440.0f, 0.01f);
    EXPECT_NEAR (noteToFrequency (127.0f), 12541.75f, 0.05f);

    float previous = 0.0f;
    // Half-note steps from 0 to 127: each value must stay within 1e-6 relative of the double
    // formula and rise above the previous one.
    for (int i = 0; i <= 254; ++i)
    {
        const float n = 0.5f * static_cast<float> (i);
        const float f = noteToFrequency (n);
        const double expected = 8.17742 * std::pow (static_cast<double> (1.05946f), static_cast<double> (n));
        EXPECT_NEAR (f, expected, 1e-6 * expected) << "note " << n;
        EXPECT_GT (f, previous) << "note " << n;
        previous = f;
    }

    // 1.05946 to the twelfth power is about 1.99997, so an octave is a ratio of 2 within 1e-4.
    EXPECT_NEAR (noteToFrequency (72.0f) / noteToFrequency (60.0f), 2.0f, 1e-4f);
}
