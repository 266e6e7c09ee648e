/*
 * Tests qDelay, a delay line driven one sample at a time through processSample that takes its rate
 * from a shared atomic and its time from delayTime. Each test makes a line over a local atomic,
 * sets delayTime, feeds samples, then inspects delaySamples, writePosition, readPosition and
 * data(). Together they pin down the delay in samples, where an impulse arrives, the buffer's
 * wraps and what bypass leaves untouched.
 */
#include "qDelay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// The delay a line settles on is only observable once it has processed a sample.
int delayAfterOneSample (float rate, float seconds)
{
    // The line keeps following this atomic after construction (a later test stores a new rate into
    // it), so it must outlive the line.
    std::atomic<float> sampleRate { rate };
    qDelay line (sampleRate);
    line.delayTime = seconds;
    line.processSample (0.0f);
    return line.delaySamples;
}
} // namespace

TEST (qDelay, DelayInSamplesIsTheTruncatedFloatProductWithClamps)
{
    struct Case
    {
        float rate, seconds;
        int expected;
        const char* why;
    };

    // Worked case: 0.01f is just under 0.01, so 96000 × 0.01f in double is 959.99998 and truncates
    // to 959, while the float product rounds to 960. Products past the line clamp to capacity − 1
    // (959999), but NaN, negative and out-of-int products such as 48000 × 1e6 fall to 0.
    const Case cases[] = {
        { 44100.0f, 0.5f, 22050, "half a second" },
        { 48000.0f, 0.5f, 24000, "half a second" },
        { 96000.0f, 0.5f, 48000, "half a second" },
        { 96000.0f, 0.01f, 960, "float product rounds up to 960; a double product would truncate to 959" },
        { 1.0f, 2.999f, 2, "truncation toward zero" },
        { 1.0f, 0.999f, 0, "truncation toward zero" },
        { 48000.0f, 0.0f, 0, "zero" },
        { 48000.0f, -0.0f, 0, "negative zero" },
        { 48000.0f, -1.0f, 0, "negative time" },
        { -48000.0f, 0.5f, 0, "negative rate" },
        { 48000.0f, infinity, 0, "infinite time" },
        { 48000.0f, -infinity, 0, "minus infinite time" },
        { 48000.0f, notANumber, 0, "NaN time" },
        { notANumber, 0.5f, 0, "NaN rate" },
        { infinity, 0.0f, 0, "infinite rate times zero is NaN" },
        { 1.0f, 959998.0f, 959998, "longest delay left as is" },
        { 1.0f, 959999.0f, 959999, "capacity - 1" },
        { 1.0f, 960000.0f, 959999, "capacity clamps to capacity - 1" },
        { 48000.0f, 1000.0f, 959999, "1000 s clamps to the line" },
        { 1.0f, 2147483520.0f, 959999, "largest float below 2^31 still fits an int" },
        { 1.0f, 2147483648.0f, 0, "2^31 is outside the int range" },
        { 48000.0f, 1.0e6f, 0, "product outside the int range" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.why);
        SCOPED_TRACE (testing::Message() << "rate " << c.rate << ", seconds " << c.seconds);
        // Every case goes through one processSample call, because that call is what recomputes
        // delaySamples.
        EXPECT_EQ (delayAfterOneSample (c.rate, c.seconds), c.expected);
    }
}

TEST (qDelay, FreshLineStartsAtHalfASecondAndWritesAtIndexOne)
{
    std::atomic<float> sampleRate { 48000.0f };
    qDelay line (sampleRate);

    EXPECT_EQ (line.delayTime, 0.5f);
    EXPECT_EQ (line.writePosition, 0);

    // The buffer starts zeroed, so the first output is 0.
    EXPECT_EQ (line.processSample (0.75f), 0.0f);
    // The write position advances before the write, so the first sample lands at index 1 and index
    // 0 stays 0.
    EXPECT_EQ (line.writePosition, 1);
    EXPECT_EQ (line.data()[1], 0.75f);
    EXPECT_EQ (line.data()[0], 0.0f);
    EXPECT_EQ (line.delaySamples, 24000);
    // Read trails write by the delay, wrapped: 1 − 24000 + 960000 = 937001.
    EXPECT_EQ (line.readPosition, 1 - 24000 + qDelay::capacity);
}

TEST (qDelay, ImpulseArrivesAfterExactlyTheDelay)
{
    struct Case
    {
        float rate, seconds;
        int expected;
    };

    const Case cases[] = {
        { 44100.0f, 0.5f, 22050 },  { 48000.0f, 0.5f, 24000 }, { 96000.0f, 0.5f, 48000 },
        { 44100.0f, 0.25f, 11025 }, { 96000.0f, 0.01f, 960 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "rate " << c.rate << ", seconds " << c.seconds);
        std::atomic<float> sampleRate { c.rate };
        qDelay line (sampleRate);
        line.delayTime = c.seconds;

        int arrivals = 0;
        // Runs two samples past the expected arrival, so a late second echo would also be counted.
        for (int n = 0; n <= c.expected + 2; ++n)
        {
            const float y = line.processSample (n == 0 ? 1.0f : 0.0f);
            if (y != 0.0f)
            {
                ++arrivals;
                EXPECT_EQ (n, c.expected);
                EXPECT_EQ (y, 1.0f);
            }
        }
        EXPECT_EQ (arrivals, 1);
    }
}

// A ramp run through more than a whole buffer shows every off-by-one in the two wraps.
class qDelayWrap : public testing::TestWithParam<int>
{
};

TEST_P (qDelayWrap, RampComesOutDelayedAcrossTheBufferWrap)
{
    const int d = GetParam();
    std::atomic<float> sampleRate { 1.0f };
    qDelay line (sampleRate);
    line.delayTime = static_cast<float> (d);

    // Exceeds capacity by 40000 so both the write and the read index wrap.
    const int total = qDelay::capacity + 40000;
    int mismatches = 0;

    for (int n = 0; n < total && mismatches < 5; ++n)
    {
        const float x = static_cast<float> (n + 1);
        const float y = line.processSample (x);
        // The ramp starts at 1, so a zero output can only mean nothing has arrived yet.
        const float expected = n >= d ? static_cast<float> (n + 1 - d) : 0.0f;
        const int w = (n + 1) % qDelay::capacity;
        // For d = 24000 and n = 0: w = 1, r = (1 − 24000 + 960000) % 960000 = 937001.
        const int r = (w - d + qDelay::capacity) % qDelay::capacity;

        if (y != expected || line.writePosition != w || line.readPosition != r || line.delaySamples != d)
        {
            ++mismatches;
            ADD_FAILURE() << "sample " << n << ": out " << y << " (want " << expected << "), write "
                          << line.writePosition << " (want " << w << "), read " << line.readPosition << " (want " << r
                          << "), delay " << line.delaySamples;
        }
    }
}

// 0 and 1 are the shortest delays, capacity − 2 and capacity − 1 the longest the clamp allows.
INSTANTIATE_TEST_SUITE_P (Delays, qDelayWrap,
                          testing::Values (0, 1, 24000, qDelay::capacity - 2, qDelay::capacity - 1));

TEST (qDelay, FollowsSampleRateAndTimeOnEverySample)
{
    std::atomic<float> sampleRate { 48000.0f };
    qDelay line (sampleRate);

    line.processSample (0.0f);
    EXPECT_EQ (line.delaySamples, 24000);

    sampleRate.store (96000.0f);
    line.processSample (0.0f);
    // The new rate is picked up on the next sample: 96000 × 0.5 = 48000.
    EXPECT_EQ (line.delaySamples, 48000);

    line.delayTime = 0.25f;
    line.processSample (0.0f);
    // 96000 × 0.25 = 24000.
    EXPECT_EQ (line.delaySamples, 24000);
}

TEST (qDelay, BypassPassesInputAndLeavesTheLineAlone)
{
    std::atomic<float> sampleRate { 48000.0f };
    qDelay line (sampleRate);
    line.delayTime = 0.001f;
    // One sample first, so the saved positions are no longer the fresh ones.
    line.processSample (0.5f);

    const int w = line.writePosition, r = line.readPosition, d = line.delaySamples;
    line.bypass = true;
    // Changing the time while bypassed must not recompute delaySamples.
    line.delayTime = 0.002f;

    for (float x : { 1.0f, -2.0f, notANumber, infinity })
    {
        const float y = line.processSample (x);
        // NaN never compares equal, so it is checked by kind.
        if (std::isnan (x))
        {
            EXPECT_TRUE (std::isnan (y));
        }
        else
        {
            EXPECT_EQ (y, x);
        }
    }

    EXPECT_EQ (line.writePosition, w);
    EXPECT_EQ (line.readPosition, r);
    EXPECT_EQ (line.delaySamples, d);
    // The slot after the write position is still zero, so no bypassed sample was written.
    EXPECT_EQ (line.data()[w + 1], 0.0f);

    line.bypass = false;
    line.processSample (0.25f);
    // Processing resumes exactly where it left off.
    EXPECT_EQ (line.writePosition, w + 1);
    EXPECT_EQ (line.data()[w + 1], 0.25f);
}
