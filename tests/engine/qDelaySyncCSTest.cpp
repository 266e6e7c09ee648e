/*
 * Tests qDelaySyncCS, a stereo engine of two pre-delays, two combs, three biquads per side and a
 * pan matrix. The tests drive its setters and processFrame and compare the results with worked
 * values or with the same primitives wired up by hand. Helpers flatten every moving piece of state
 * into a vector, so that bypass and filter-switch tests can prove the state froze, and apply a
 * busy configuration shared by several tests. Covered are the note-division and tempo mapping, the
 * conversion of long delays to samples, ping-pong timing, filter tuning, the pan matrix, bypass,
 * handling of non-finite input and per-engine sample rates.
 */
#include "qDelaySyncCS.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

namespace
{
constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// processFrame works in place on the two-sample array, and the results are read back from it.
std::array<float, 2> process (qDelaySyncCS& e, float left, float right)
{
    float frame[2] = { left, right };
    e.processFrame (frame, 2);
    return { frame[0], frame[1] };
}

// Every piece of state processFrame can move, flattened for comparison.
std::vector<float> snapshot (const qDelaySyncCS& e)
{
    std::vector<float> s;
    // The layout is relied on later: three values per delay line fill indices 0-11, the comb
    // memories fill 12-13, and each filter's four history values follow from index 14.
    for (const qDelay* d : { e.preDelayLeft.get(), e.preDelayRight.get(), &e.combLeft->delay, &e.combRight->delay })
        s.insert (s.end(), { float (d->writePosition), float (d->readPosition), float (d->delaySamples) });
    s.push_back (e.combLeft->feedbackMemory);
    s.push_back (e.combRight->feedbackMemory);
    for (const qBiquad* f :
         { static_cast<const qBiquad*> (e.lowPassLeft.get()), static_cast<const qBiquad*> (e.highPassLeft.get()),
           static_cast<const qBiquad*> (e.bandPassLeft.get()), static_cast<const qBiquad*> (e.lowPassRight.get()),
           static_cast<const qBiquad*> (e.highPassRight.get()), static_cast<const qBiquad*> (e.bandPassRight.get()) })
        s.insert (s.end(), { f->x1, f->x2, f->y1, f->y2 });
    return s;
}

// Exact equality, because the engine's filters must compute coefficients exactly as stand-alone
// filters do.
void expectSameCoefficients (const qBiquad& a, const qBiquad& b)
{
    EXPECT_EQ (a.a0, b.a0);
    EXPECT_EQ (a.a1, b.a1);
    EXPECT_EQ (a.a2, b.a2);
    EXPECT_EQ (a.b0, b.b0);
    EXPECT_EQ (a.b1, b.b1);
    EXPECT_EQ (a.b2, b.b2);
}

// updateCoefficients follows each assignment so that the new resonance reaches the coefficients,
// as tune does below.
void setResonance (qDelaySyncCS& e, float left, float right)
{
    for (qBiquad* f : { static_cast<qBiquad*> (e.lowPassLeft.get()), static_cast<qBiquad*> (e.highPassLeft.get()),
                        static_cast<qBiquad*> (e.bandPassLeft.get()) })
    {
        f->resonance = left;
        f->updateCoefficients();
    }
    for (qBiquad* f : { static_cast<qBiquad*> (e.lowPassRight.get()), static_cast<qBiquad*> (e.highPassRight.get()),
                        static_cast<qBiquad*> (e.bandPassRight.get()) })
    {
        f->resonance = right;
        f->updateCoefficients();
    }
}

// Everything switched on, with short delays so that the feedback and filters are busy at once.
void applyBusySettings (qDelaySyncCS& e)
{
    // The rate goes into this engine's own atomic, not into a shared one.
    e.globalSampleRate.store (48000.0f);
    e.filterOnLeft = e.filterOnRight = true;
    e.filterLPLeft = e.filterHPLeft = e.filterBPLeft = true;
    e.filterLPRight = e.filterHPRight = e.filterBPRight = true;
    e.combLeft->feedback = 0.5f;
    e.combRight->feedback = 0.5f;
    // Read as seconds while sync is off: 48, 96, 144 and 192 samples at 48 kHz, so echoes and
    // feedback overlap within a few hundred frames.
    e.setPreDelayLeft (0.001f);
    e.setPreDelayRight (0.002f);
    e.setDelayLeft (0.003f);
    e.setDelayRight (0.004f);
    e.setFilterFrequencyLeft (0.5f);
    e.setFilterFrequencyRight (0.4f);
    setResonance (e, 0.5f, 0.7f);
    e.panLeft = 0.3f;
    e.panRight = 0.6f;
}
} // namespace

TEST (qDelaySyncCS, NoteDivisionTable)
{
    struct Case
    {
        float v;
        int expected;
    };

    // The range splits into sixths: [0, 1/6) gives 64, then 32, 16, 8, up to 5/6 gives 4, and
    // above that up to just below 1 gives 2. 1 and above give 1, as do -0.1 and lower, NaN and
    // both infinities. -0.0 and -1e-30 still give 64, and the nextafter cases pin each edge to the
    // float just below it.
    const Case cases[] = {
        { 0.0f, 64 },
        { -0.0f, 64 },
        { -1e-30f, 64 },
        { std::nextafter (1.0f / 6.0f, 0.0f), 64 },
        { 1.0f / 6.0f, 32 }, // the float is a little above 1/6
        { std::nextafter (2.0f / 6.0f, 0.0f), 32 },
        { 2.0f / 6.0f, 16 },
        { std::nextafter (0.5f, 0.0f), 16 },
        { 0.5f, 8 },
        { std::nextafter (4.0f / 6.0f, 0.0f), 8 },
        { 4.0f / 6.0f, 4 },
        { 5.0f / 6.0f, 4 }, // the float is a little below 5/6
        { std::nextafter (5.0f / 6.0f, 1.0f), 2 },
        { 0.999f, 2 },
        { std::nextafter (1.0f, 0.0f), 2 },
        { 1.0f, 1 },
        { 1.5f, 1 },
        { 1.0e30f, 1 },
        { -0.1f, 1 },
        { -1.0f / 6.0f, 1 },
        { -1.0f, 1 },
        { notANumber, 1 },
        { infinity, 1 },
        { -infinity, 1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (qDelaySyncCS::noteDivision (c.v), c.expected) << "v = " << testing::PrintToString (c.v);
}

TEST (qDelaySyncCS, DelayTimeFromValueSyncAndTempo)
{
    struct Case
    {
        bool sync, dotted, triplet;
        float tempo, v, seconds;
    };

    // With sync off the value is the time in seconds, whatever dotted and triplet say. With sync
    // on, a whole note lasts 240 / tempo seconds and division d gives that over d, so at 120 BPM v
    // = 0.5 gives 8 and 0.25 s. Dotted multiplies by 1.5 and wins over triplet, triplet multiplies
    // by 2/3, and tempo 0 gives infinity.
    const Case cases[] = {
        { false, false, false, 120.0f, 0.37f, 0.37f },
        { false, true, true, 120.0f, 0.37f, 0.37f },
        { false, false, false, 120.0f, 5.0f, 5.0f },
        { true, false, false, 120.0f, 0.0f, 0.03125f },
        { true, false, false, 120.0f, 1.0f / 6.0f, 0.0625f },
        { true, false, false, 120.0f, 0.5f, 0.25f },
        { true, false, false, 120.0f, 0.7f, 0.5f },
        { true, false, false, 120.0f, 0.999f, 1.0f },
        { true, false, false, 120.0f, 1.0f, 2.0f },
        { true, false, false, 120.0f, -0.1f, 2.0f },
        { true, false, false, 120.0f, notANumber, 2.0f },
        { true, true, false, 120.0f, 1.0f, 3.0f },
        { true, true, true, 120.0f, 1.0f, 3.0f },
        { true, false, true, 120.0f, 0.7f, 1.0f / 3.0f },
        { true, false, true, 120.0f, 1.0f, 4.0f / 3.0f },
        { true, true, false, 90.0f, 0.5f, 0.5f },
        { true, false, false, 60.0f, 0.5f, 0.5f },
        { true, true, false, 20.0f, 1.0f, 18.0f },
        { true, false, false, 0.0f, 0.5f, infinity },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "sync " << c.sync << " dotted " << c.dotted << " triplet " << c.triplet
                                         << " tempo " << c.tempo << " v " << c.v);
        qDelaySyncCS e;
        e.syncOn = c.sync;
        e.dotted = c.dotted;
        e.triplet = c.triplet;
        e.tempo = c.tempo;

        // The -7 written to the other side shows that each setter touches only its own comb.
        e.combRight->delay.delayTime = -7.0f;
        e.setDelayLeft (c.v);
        EXPECT_FLOAT_EQ (e.combLeft->delay.delayTime, c.seconds);
        EXPECT_EQ (e.combRight->delay.delayTime, -7.0f);

        e.combLeft->delay.delayTime = -7.0f;
        e.setDelayRight (c.v);
        EXPECT_FLOAT_EQ (e.combRight->delay.delayTime, c.seconds);
        EXPECT_EQ (e.combLeft->delay.delayTime, -7.0f);
    }
}

TEST (qDelaySyncCS, LongSyncedDelaysReachTheLineAsSamples)
{
    struct Case
    {
        float tempo;
        int samples;
    };

    // 793800 is 18 s at 44100 Hz, the rate the engine is left at. 30 s is clamped to capacity - 1,
    // and an infinite time becomes 0 samples.
    const Case cases[] = {
        { 20.0f, 793800 }, // dotted whole at 20 BPM: 18 s
        { 12.0f, qDelay::capacity - 1 }, // 30 s does not fit
        { 0.0f, 0 }, // an infinite time means no delay
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "tempo " << c.tempo);
        qDelaySyncCS e;
        e.syncOn = true;
        e.dotted = true;
        e.tempo = c.tempo;
        e.setPreDelayLeft (0.0f);
        e.setPreDelayRight (0.0f);
        e.setDelayLeft (1.0f);
        e.setDelayRight (1.0f);

        // A frame is processed before delaySamples is read, so the conversion from seconds has
        // taken place.
        const auto out = process (e, 0.5f, -0.25f);
        EXPECT_EQ (e.combLeft->delay.delaySamples, c.samples);
        EXPECT_EQ (e.combRight->delay.delaySamples, c.samples);

        // With every delay at zero, the input comes out unchanged at the engine's default pan.
        if (c.samples == 0)
        {
            EXPECT_EQ (out[0], 0.5f);
            EXPECT_EQ (out[1], -0.25f);
        }
    }
}

TEST (qDelaySyncCS, PreDelayFollowsPingPong)
{
    qDelaySyncCS e;
    e.combLeft->delay.delayTime = 0.4f;

    e.setPreDelayLeft (0.9f);
    e.setPreDelayRight (0.7f);
    EXPECT_EQ (e.preDelayLeft->delayTime, 0.9f);
    EXPECT_EQ (e.preDelayRight->delayTime, 0.7f);

    e.pingPong = true;
    e.setPreDelayLeft (0.9f);
    e.setPreDelayRight (0.7f);
    // With ping-pong on, the left pre-delay becomes half the left comb's time (0.4 / 2 = 0.2) and
    // the right one 0, whatever value is passed.
    EXPECT_EQ (e.preDelayLeft->delayTime, 0.2f);
    EXPECT_EQ (e.preDelayRight->delayTime, 0.0f);
}

// Ping-pong offsets the left echoes by half a delay, so the repeats alternate between channels.
TEST (qDelaySyncCS, PingPongEchoTimes)
{
    qDelaySyncCS e;
    e.globalSampleRate.store (48000.0f);
    e.pingPong = true;
    e.syncOn = true;
    e.combLeft->feedback = e.combRight->feedback = 0.5f;
    e.setDelayLeft (0.0f); // 1/64 at 120 BPM: 1500 samples
    e.setDelayRight (0.0f);
    e.setPreDelayLeft (0.9f);
    e.setPreDelayRight (0.9f);

    std::vector<int> leftEchoes, rightEchoes;
    std::vector<float> leftLevels;
    // 5500 frames catch three echoes per side, ending before the fourth left echo at 6753.
    for (int n = 0; n < 5500; ++n)
    {
        const auto out = process (e, n == 0 ? 1.0f : 0.0f, n == 0 ? 1.0f : 0.0f);
        if (std::abs (out[0]) > 1e-6f)
        {
            leftEchoes.push_back (n);
            leftLevels.push_back (out[0]);
        }
        if (std::abs (out[1]) > 1e-6f)
            rightEchoes.push_back (n);
    }

    // Right echoes come at 1500 and then every 1501 samples, one more than the delay, as in the
    // comb's equation. The left echoes sit 750 samples later, half a delay, and ping-pong forced
    // the right pre-delay to 0.
    EXPECT_EQ (leftEchoes, (std::vector<int> { 2250, 3751, 5252 }));
    EXPECT_EQ (rightEchoes, (std::vector<int> { 1500, 3001, 4502 }));
    ASSERT_EQ (leftLevels.size(), 3u);
    // Left levels halve on each trip because the feedback is 0.5.
    EXPECT_NEAR (leftLevels[0], 1.0f, 1e-6f);
    EXPECT_NEAR (leftLevels[1], 0.5f, 1e-6f);
    EXPECT_NEAR (leftLevels[2], 0.25f, 1e-6f);
}

TEST (qDelaySyncCS, FilterFrequencyMapsToNotesAndRetunesOneSide)
{
    for (const float v : { 0.0f, 0.25f, 0.5f, 1.0f })
    {
        SCOPED_TRACE (testing::Message() << "v " << v);
        qDelaySyncCS e;
        e.globalSampleRate.store (96000.0f);
        setResonance (e, 0.3f, 0.6f);
        e.setFilterFrequencyRight (0.9f);
        // A copy of the right low-pass, taken before the left is retuned, to prove that the left
        // setter leaves it alone.
        const auto rightBefore = *e.lowPassRight;

        e.setFilterFrequencyLeft (v);

        std::atomic<float> sampleRate { 96000.0f };
        qLP2p lp (sampleRate);
        qHP2p hp (sampleRate);
        qBP2p bp (sampleRate);
        // The low-pass maps v inversely and the high- and band-pass map it directly onto notes
        // 0-127; v = 0.25 gives note 95.25 for the low-pass and 31.75 for the others.
        lp.frequency = noteToFrequency ((1.0f - v) * 127.0f);
        hp.frequency = bp.frequency = noteToFrequency (v * 127.0f);
        for (qBiquad* f : { static_cast<qBiquad*> (&lp), static_cast<qBiquad*> (&hp), static_cast<qBiquad*> (&bp) })
        {
            f->resonance = 0.3f;
            f->updateCoefficients();
        }

        EXPECT_EQ (e.lowPassLeft->frequency, lp.frequency);
        EXPECT_EQ (e.highPassLeft->frequency, hp.frequency);
        EXPECT_EQ (e.bandPassLeft->frequency, bp.frequency);
        expectSameCoefficients (*e.lowPassLeft, lp);
        expectSameCoefficients (*e.highPassLeft, hp);
        expectSameCoefficients (*e.bandPassLeft, bp);

        EXPECT_EQ (e.lowPassRight->frequency, rightBefore.frequency);
        expectSameCoefficients (*e.lowPassRight, rightBefore);

        // The right side maps the same way.
        e.setFilterFrequencyRight (v);
        EXPECT_EQ (e.lowPassRight->frequency, lp.frequency);
        EXPECT_EQ (e.highPassRight->frequency, hp.frequency);
        EXPECT_EQ (e.bandPassRight->frequency, bp.frequency);
    }
}

TEST (qDelaySyncCS, BypassLeavesFrameAndStateAlone)
{
    qDelaySyncCS e;
    applyBusySettings (e);
    for (int n = 0; n < 300; ++n)
        process (e, 0.1f * float (n % 7), -0.2f);

    const auto before = snapshot (e);
    e.bypass = true;

    float frame[2] = { notANumber, 0.3f };
    // processFrame returns the pointer it was given, and under bypass even a NaN is left in place.
    EXPECT_EQ (e.processFrame (frame, 2), frame);
    EXPECT_TRUE (std::isnan (frame[0]));
    EXPECT_EQ (frame[1], 0.3f);

    for (int n = 0; n < 100; ++n)
        process (e, 1.0f, -1.0f);
    // After 100 loud frames every delay position, comb memory and filter history is bit-for-bit as
    // before.
    EXPECT_EQ (snapshot (e), before);
}

TEST (qDelaySyncCS, PanMatrix)
{
    struct Case
    {
        float panLeft, panRight, out0, out1;
    };

    // Input (0.8, -0.3) passes the zero delays unchanged on the first frame.
    const Case cases[] = {
        { 0.0f, 0.0f, 0.8f, -0.3f }, { 1.0f, 1.0f, -0.3f, 0.8f }, { 0.5f, 0.5f, 0.25f, 0.25f },
        { 1.0f, 0.0f, 0.0f, 0.5f },  { 0.0f, 1.0f, 0.5f, 0.0f },  { 0.25f, 0.75f, 0.375f, 0.125f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "pan " << c.panLeft << ", " << c.panRight);
        qDelaySyncCS e;
        e.setPreDelayLeft (0.0f);
        e.setPreDelayRight (0.0f);
        e.setDelayLeft (0.0f);
        e.setDelayRight (0.0f);
        e.panLeft = c.panLeft;
        e.panRight = c.panRight;

        // outL = (1 - panLeft) * l + panRight * r and outR = panLeft * l + (1 - panRight) * r.
        // Pans 0.25 and 0.75 give 0.75 * 0.8 + 0.75 * -0.3 = 0.375 and 0.25 * 0.8 + 0.25 * -0.3 =
        // 0.125.
        const auto out = process (e, 0.8f, -0.3f);
        EXPECT_NEAR (out[0], c.out0, 1e-7f);
        EXPECT_NEAR (out[1], c.out1, 1e-7f);
        // At 0.5 and 0.5 both outputs are the same sum, so they must match exactly, not just
        // within tolerance.
        if (c.panLeft == 0.5f && c.panRight == 0.5f)
        {
            EXPECT_EQ (out[0], out[1]);
        }
    }
}

namespace
{
struct FilterFlags
{
    bool on, lp, hp, bp;
};

// The first set switches the section off with every filter flagged, to show that the section
// switch alone bypasses them; the rest cover single filters, pairs and all three.
const FilterFlags flagSets[] = {
    { false, true, true, true },  { true, false, false, false }, { true, true, false, false },
    { true, false, true, false }, { true, false, false, true },  { true, true, true, false },
    { true, false, true, true },  { true, true, false, true },   { true, true, true, true },
};
constexpr int numFlagSets = int (std::size (flagSets));

// The signal path assembled from stand-alone primitives.
struct ReferencePath
{
    std::atomic<float> sampleRate { 48000.0f };
    qDelay preLeft { sampleRate }, preRight { sampleRate };
    qComb combLeft { sampleRate }, combRight { sampleRate };
    qLP2p lpLeft { sampleRate }, lpRight { sampleRate };
    qHP2p hpLeft { sampleRate }, hpRight { sampleRate };
    qBP2p bpLeft { sampleRate }, bpRight { sampleRate };

    // Low-pass, then high-pass, then band-pass, each only when flagged; with the section off the
    // sample comes back untouched and no filter history moves.
    static float chain (float x, FilterFlags f, qLP2p& lp, qHP2p& hp, qBP2p& bp)
    {
        if (! f.on)
            return x;
        if (f.lp)
            x = lp.processSample (x);
        if (f.hp)
            x = hp.processSample (x);
        if (f.bp)
            x = bp.processSample (x);
        return x;
    }

    std::array<float, 2> process (float inL, float inR, FilterFlags fl, FilterFlags fr, float panL, float panR)
    {
        // Non-finite input is replaced by zero before the pre-delay, so it enters the path as
        // silence.
        float l = preLeft.processSample (std::isfinite (inL) ? inL : 0.0f);
        float r = preRight.processSample (std::isfinite (inR) ? inR : 0.0f);
        l = chain (combLeft.processSample (l), fl, lpLeft, hpLeft, bpLeft);
        r = chain (combRight.processSample (r), fr, lpRight, hpRight, bpRight);
        // panL sends the left signal toward the right output, and panR sends the right signal
        // toward the left.
        return { (1.0f - panL) * l + panR * r, panL * l + (1.0f - panR) * r };
    }
};

void tune (qBiquad& f, float frequency, float resonance)
{
    f.frequency = frequency;
    f.resonance = resonance;
    f.updateCoefficients();
}
} // namespace

class qDelaySyncCSPath : public testing::TestWithParam<int>
{
};

// Bit-exact against the primitives chained in the documented order; filters that are not
// switched in, or sit in a switched-off section, keep their histories untouched.
TEST_P (qDelaySyncCSPath, MatchesPrimitivesChainedInOrder)
{
    const FilterFlags fl = flagSets[GetParam()];
    // The right side takes the set four places on, so each run pairs two different configurations.
    const FilterFlags fr = flagSets[(GetParam() + 4) % numFlagSets];
    constexpr float panL = 0.2f, panR = 0.65f, resL = 0.3f, resR = 0.8f, freqL = 0.4f, freqR = 0.7f;

    qDelaySyncCS e;
    e.globalSampleRate.store (48000.0f);
    e.filterOnLeft = fl.on;
    e.filterLPLeft = fl.lp;
    e.filterHPLeft = fl.hp;
    e.filterBPLeft = fl.bp;
    e.filterOnRight = fr.on;
    e.filterLPRight = fr.lp;
    e.filterHPRight = fr.hp;
    e.filterBPRight = fr.bp;
    e.combLeft->feedback = 0.6f;
    e.combRight->feedback = -0.45f;
    e.setPreDelayLeft (0.01f);
    e.setPreDelayRight (0.003f);
    e.setDelayLeft (0.02f);
    e.setDelayRight (0.013f);
    e.setFilterFrequencyLeft (freqL);
    e.setFilterFrequencyRight (freqR);
    setResonance (e, resL, resR);
    e.panLeft = panL;
    e.panRight = panR;

    ReferencePath ref;
    ref.preLeft.delayTime = 0.01f;
    ref.preRight.delayTime = 0.003f;
    ref.combLeft.delay.delayTime = 0.02f;
    ref.combRight.delay.delayTime = 0.013f;
    ref.combLeft.feedback = 0.6f;
    ref.combRight.feedback = -0.45f;
    // Same note mapping as the engine's frequency setter, which the retuning test checks.
    tune (ref.lpLeft, noteToFrequency ((1.0f - freqL) * 127.0f), resL);
    tune (ref.hpLeft, noteToFrequency (freqL * 127.0f), resL);
    tune (ref.bpLeft, noteToFrequency (freqL * 127.0f), resL);
    tune (ref.lpRight, noteToFrequency ((1.0f - freqR) * 127.0f), resR);
    tune (ref.hpRight, noteToFrequency (freqR * 127.0f), resR);
    tune (ref.bpRight, noteToFrequency (freqR * 127.0f), resR);

    const auto initial = snapshot (e);

    std::mt19937 rng (7);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    for (int n = 0; n < 6000; ++n)
    {
        const float l = noise (rng), r = noise (rng);
        const auto expected = ref.process (l, r, fl, fr, panL, panR);
        const auto got = process (e, l, r);
        // ASSERT_EQ demands bit-exact floats, so the engine must perform the same operations in
        // the same order as the reference.
        ASSERT_EQ (got[0], expected[0]) << "frame " << n;
        ASSERT_EQ (got[1], expected[1]) << "frame " << n;
    }

    // Filter histories follow the twelve delay-line values and two comb memories, four per filter.
    const auto after = snapshot (e);
    // A filter runs only when its section is on and its own flag is set; the order matches
    // snapshot: left LP, HP, BP, then right.
    const bool ran[] = {
        fl.on && fl.lp, fl.on && fl.hp, fl.on && fl.bp, fr.on && fr.lp, fr.on && fr.hp, fr.on && fr.bp
    };
    for (int i = 0; i < 6; ++i)
    {
        // Filter i's four history values start at 14 + 4 * i.
        const auto first = size_t (14 + 4 * i);
        const std::vector<float> was (initial.begin() + long (first), initial.begin() + long (first + 4));
        const std::vector<float> now (after.begin() + long (first), after.begin() + long (first + 4));
        if (ran[i])
        {
            EXPECT_NE (now, was) << "filter " << i << " should have run";
        }
        else
        {
            EXPECT_EQ (now, was) << "filter " << i << " should have stood still";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (FilterSwitches, qDelaySyncCSPath, testing::Range (0, numFlagSets));

// A NaN or infinity must act exactly like silence, or it would live on in the loop and filters.
TEST (qDelaySyncCS, NonFiniteInputActsLikeSilence)
{
    qDelaySyncCS withBadSamples, withSilence;
    applyBusySettings (withBadSamples);
    applyBusySettings (withSilence);

    std::mt19937 rng (3);
    std::uniform_real_distribution<float> noise (-0.5f, 0.5f);
    // Negating the NaN flips its sign bit, so NaNs of both signs are covered.
    const float bad[] = { notANumber, infinity, -infinity, -notANumber };

    for (int n = 0; n < 4000; ++n)
    {
        float l = noise (rng), r = noise (rng);
        float badL = l, badR = r;
        // Bad samples arrive every 97 frames on the left and every 131 on the right, cycling
        // through the four kinds, while the twin engine gets 0 at those frames.
        if (n % 97 == 5)
        {
            badL = bad[(n / 97) % 4];
            l = 0.0f;
        }
        if (n % 131 == 17)
        {
            badR = bad[(n / 131) % 4];
            r = 0.0f;
        }

        const auto got = process (withBadSamples, badL, badR);
        const auto expected = process (withSilence, l, r);
        ASSERT_TRUE (std::isfinite (got[0]) && std::isfinite (got[1])) << "frame " << n;
        // Exact equality: a replaced sample must leave no trace in the delays, comb memories or
        // filters.
        ASSERT_EQ (got[0], expected[0]) << "frame " << n;
        ASSERT_EQ (got[1], expected[1]) << "frame " << n;
    }
}

TEST (qDelaySyncCS, EnginesKeepTheirOwnSampleRate)
{
    qDelaySyncCS a, b;
    a.globalSampleRate.store (48000.0f);
    b.globalSampleRate.store (96000.0f);
    // Both engines get the same settings, so only the stored rate differs between them.
    for (auto* e : { &a, &b })
    {
        e->setPreDelayLeft (0.0f);
        e->setPreDelayRight (0.0f);
        e->setDelayLeft (0.25f);
        e->setDelayRight (0.25f);
        e->setFilterFrequencyLeft (0.5f);
    }

    std::atomic<float> rate48 { 48000.0f }, rate96 { 96000.0f };
    qLP2p lp48 (rate48), lp96 (rate96);
    // At v = 0.5 the low-pass note is (1 - 0.5) * 127 = 63.5, so one frequency serves both rates.
    lp48.frequency = lp96.frequency = noteToFrequency (0.5f * 127.0f);
    lp48.updateCoefficients();
    lp96.updateCoefficients();
    expectSameCoefficients (*a.lowPassLeft, lp48);
    expectSameCoefficients (*b.lowPassLeft, lp96);

    int arrivalA = -1, arrivalB = -1;
    for (int n = 0; n < 25000; ++n)
    {
        const float x = n == 0 ? 1.0f : 0.0f;
        if (process (a, x, x)[1] != 0.0f && arrivalA < 0)
            arrivalA = n;
        if (process (b, x, x)[1] != 0.0f && arrivalB < 0)
            arrivalB = n;
    }
    // 0.25 s is 12000 samples at 48 kHz and 24000 at 96 kHz.
    EXPECT_EQ (arrivalA, 12000);
    EXPECT_EQ (arrivalB, 24000);

    // A new rate set after setup takes effect on the next frame: 0.25 s * 44100 = 11025, while b
    // stays at 96 kHz.
    a.globalSampleRate.store (44100.0f);
    process (a, 0.0f, 0.0f);
    process (b, 0.0f, 0.0f);
    EXPECT_EQ (a.combLeft->delay.delaySamples, 11025);
    EXPECT_EQ (a.combRight->delay.delaySamples, 11025);
    EXPECT_EQ (b.combLeft->delay.delaySamples, 24000);
    EXPECT_EQ (b.combRight->delay.delaySamples, 24000);
}
