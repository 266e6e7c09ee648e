// The engine against a plain per-sample model of the same arithmetic, written here from the formulas:
// every output bit and every piece of public state must agree, whatever the switches and settings do,
// frame by frame and in blocks of any length.

#include "qDelaySyncCS.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
constexpr int capacity = qDelay::capacity;

// Comparisons go through the bit pattern, so NaN matches NaN and +0 differs from -0. memcpy reads
// the bits without breaking aliasing rules.
std::uint32_t bitsOf (float v)
{
    std::uint32_t b;
    std::memcpy (&b, &v, sizeof b);
    return b;
}

// ---------------------------------------------------------------------------------------------
// The model: one struct per component, each step spelled out in single precision.

struct Line
{
    // Starts silent and holds capacity samples, the same length as the engine's line.
    std::vector<float> buffer = std::vector<float> (capacity, 0.0f);
    float delayTime = 0.5f;
    int writePosition = 0, delaySamples = 0, readPosition = 0;
    bool bypass = false;

    float process (float x, float rate)
    {
        if (bypass)
            return x;
        // The write position moves before the write, so with a delay of zero samples the read
        // lands on the sample just written and the line passes input straight through. A bypassed
        // line keeps its position frozen.
        writePosition = writePosition + 1 >= capacity ? 0 : writePosition + 1;
        const float product = rate * delayTime;
        // Negative, NaN and too-large products fail the range test and give zero samples. Others
        // truncate: 48000 Hz times 0.5 s gives 24000 samples.
        int d = (product >= 0.0f && product < 2147483648.0f) ? static_cast<int> (product) : 0;
        // The clamp keeps the read from lapping the write, so the longest delay is capacity - 1
        // samples.
        if (d > capacity - 1)
            d = capacity - 1;
        delaySamples = d;
        // Wraps a read that falls before index 0. For example, write position 10 with 24000
        // samples of delay reads from 10 - 24000 + capacity.
        readPosition = writePosition - d < 0 ? writePosition - d + capacity : writePosition - d;
        buffer[static_cast<size_t> (writePosition)] = x;
        return buffer[static_cast<size_t> (readPosition)];
    }
};

struct Comb
{
    Line line;
    float feedback = 0.0f, memory = 0.0f;
    bool bypass = false;

    float process (float x, float rate)
    {
        if (bypass)
            return x;
        const float y = line.process (x + memory, rate);
        // The next input's feedback comes from this output. The tiny offset keeps a decaying loop
        // from reaching subnormals.
        memory = y * feedback + 1e-13f;
        return y;
    }
};

enum class Shape
{
    lowPass,
    highPass,
    bandPass
};

struct Filter
{
    Shape shape;
    float frequency = 0.0f, resonance = 0.0f;
    float x1, x2, y1, y2;
    float a0 = 0.0f, a1 = 0.0f, a2 = 0.0f, b0 = 0.0f, b1 = 0.0f, b2 = 0.0f;
    // The reciprocal of a0 stays infinite until the first update sets it.
    float g = std::numeric_limits<float>::infinity();
    bool bypass = false;

    explicit Filter (Shape s)
        : shape (s)
    {
        // Only the high-pass starts with its histories at the offset; the other shapes start at
        // zero, as the engine's filters do (see qBiquadTest).
        x1 = x2 = y1 = y2 = s == Shape::highPass ? 1e-13f : 0.0f;
    }

    void update (float fs)
    {
        // The clamp band depends on the rate. At 48 kHz the cutoff stays between about 1.95 Hz and
        // 22588 Hz.
        const float upper = fs / 2.125f;
        const float lower = fs / 24576.0f;
        const float f = frequency > upper ? upper : (lower > frequency ? lower : frequency);
        // The product is formed in double and rounded to float once, the same rounding the
        // engine's formula gives.
        const float w = static_cast<float> ((6.28319 / fs) * f);
        const float s = std::sin (w);

        // The polynomial cosine, with its double constants.
        const float t = w * w;
        // Each step is evaluated in double because of the double constants, then rounded to float
        // when stored in c. That rounding after every step is what the bit-exact comparison
        // depends on.
        float c = 2.47609e-5 - 2.605e-7 * t;
        c = c * t - 0.00138884;
        c = c * t + 0.0416666;
        c = c * t - 0.499923;
        c = c * t + 1;

        const float alpha = (1.0f - resonance) * s;
        a0 = 1.0f + alpha;
        a1 = -2.0f * c;
        a2 = 1.0f - alpha;
        if (shape == Shape::lowPass)
        {
            b0 = (1.0f - c) / 2.0f;
            b1 = 1.0f - c;
            b2 = (1.0f - c) / 2.0f;
        }
        else if (shape == Shape::highPass)
        {
            b0 = (1.0f + c) / 2.0f;
            b1 = -(1.0f + c);
            b2 = (1.0f + c) / 2.0f;
        }
        else
        {
            b0 = s / 2.0f;
            b1 = 0.0f;
            b2 = -s / 2.0f;
        }
        // The recursion multiplies each term by this reciprocal instead of dividing by a0, and
        // float results depend on which of the two is used.
        g = 1.0f / a0;
    }

    float process (float x)
    {
        if (bypass)
            return x;
        // The five products are summed in this order, each scaled by g. Reordering them changes
        // the rounding and breaks bit-exact agreement.
        const float y = b1 * x1 * g + b0 * x * g + b2 * x2 * g - a1 * y1 * g - a2 * y2 * g;
        x2 = x1;
        // Both histories take the offset on every sample, so silence settles at a small fixed
        // point rather than decaying into subnormals.
        x1 = x + 1e-13f;
        y2 = y1;
        y1 = y + 1e-13f;
        return y;
    }
};

struct Switches
{
    bool on, lp, hp, bp;
};

// For example, bits 13 (1 + 4 + 8) turn the section on with high-pass and band-pass, and no
// low-pass.
Switches switchesFromBits (int bits)
{
    return { (bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0 };
}

struct Side
{
    Line preDelay;
    Comb comb;
    Filter lowPass { Shape::lowPass }, highPass { Shape::highPass }, bandPass { Shape::bandPass };
    Switches switches {};

    // Pre-delay feeds the comb, then the enabled filters run in the order low, high, band. Filters
    // that are switched off are not called, so they keep their histories.
    float process (float x, float rate)
    {
        x = comb.process (preDelay.process (x, rate), rate);
        if (! switches.on)
            return x;
        if (switches.lp)
            x = lowPass.process (x);
        if (switches.hp)
            x = highPass.process (x);
        if (switches.bp)
            x = bandPass.process (x);
        return x;
    }
};

struct Model
{
    float rate = 44100.0f;
    bool bypass = false, pingPong = false, syncOn = false, dotted = false, triplet = false;
    float tempo = 120.0f, panLeft = 0.0f, panRight = 0.0f;
    Side left, right;

    static float finiteOrZero (float x) { return std::isfinite (x) ? x : 0.0f; }

    // A bypassed model leaves the frame untouched. This includes any non-finite input.
    void process (float* frame)
    {
        if (bypass)
            return;
        // Non-finite input becomes zero before it can enter any line or history.
        const float l = left.process (finiteOrZero (frame[0]), rate);
        const float r = right.process (finiteOrZero (frame[1]), rate);
        // Cross-panning: with panLeft 0.25 the left signal splits 0.75 to the left output and 0.25
        // to the right. panRight moves the right signal the same way.
        frame[0] = (1.0f - panLeft) * l + panRight * r;
        frame[1] = panLeft * l + (1.0f - panRight) * r;
    }

    float delaySeconds (float v) const
    {
        // Without sync the control value is used directly as seconds.
        if (! syncOn)
            return v;
        // For example, v 0.5 gives k 4 and a division of 64 >> 3 = 8. v 1.0 gives k 7, which is
        // outside [1, 7), so the division is 1.
        const double k = static_cast<double> (v) * 6.0 + 1.0;
        const int division = (k >= 1.0 && k < 7.0) ? 64 >> (static_cast<int> (k) - 1) : 1;
        float q = 1.0f / static_cast<float> (division);
        // Dotted takes precedence over triplet. It is written as half plus the whole, so it rounds
        // the same way as the engine.
        if (dotted)
            q = q * 0.5f + q;
        else if (triplet)
            q = static_cast<float> (q * 0.6666666666666666);
        // A whole note at this tempo times the fraction. At 120 BPM, an eighth lasts 2 s * 0.125 =
        // 0.25 s, and a dotted eighth 0.375 s.
        return 4.0f / (tempo / 60.0f) * q;
    }

    static void setFrequency (Side& s, float v, float rate)
    {
        // Low-pass runs the note scale backwards, so v 0 puts it near 12.5 kHz, where high-pass
        // and band-pass sit near 8.18 Hz.
        s.lowPass.frequency = static_cast<float> (8.17742 * std::pow (1.05946f, (1.0f - v) * 127.0f));
        s.lowPass.update (rate);
        s.highPass.frequency = s.bandPass.frequency = static_cast<float> (8.17742 * std::pow (1.05946f, v * 127.0f));
        s.highPass.update (rate);
        s.bandPass.update (rate);
    }

    // Recomputes the coefficients after the frequency update already did, mirroring the engine's
    // apply, which sets resonance and updates each filter again.
    static void setResonance (Side& s, float r, float rate)
    {
        for (Filter* f : { &s.lowPass, &s.highPass, &s.bandPass })
        {
            f->resonance = r;
            f->update (rate);
        }
    }
};

// ---------------------------------------------------------------------------------------------
// One block's settings, applied to both in the processor's order.

struct Settings
{
    float rate;
    float preDelayLeft, preDelayRight, delayLeft, delayRight, feedbackLeft, feedbackRight;
    bool syncOn, dotted, triplet, pingPong;
    float tempo;
    Switches left, right;
    float frequencyLeft, frequencyRight, resonanceLeft, resonanceRight, panLeft, panRight;
    bool bypass;
    // Indexes the same twelve-entry order used by both apply functions.
    int bypassedComponent; // -1 for none, else one of the twelve components below
};

// Applies the block's settings to the engine in the processor's order, through the same setters
// and fields the processor uses.
void apply (const Settings& s, qDelaySyncCS& e)
{
    e.globalSampleRate.store (s.rate);
    e.setPreDelayLeft (s.preDelayLeft);
    e.setPreDelayRight (s.preDelayRight);
    e.setDelayLeft (s.delayLeft);
    e.setDelayRight (s.delayRight);
    e.combLeft->feedback = s.feedbackLeft;
    e.combRight->feedback = s.feedbackRight;
    e.syncOn = s.syncOn;
    e.tempo = s.tempo;
    e.dotted = s.dotted;
    e.triplet = s.triplet;
    e.pingPong = s.pingPong;
    e.filterOnLeft = s.left.on;
    e.filterOnRight = s.right.on;
    e.filterLPLeft = s.left.lp;
    e.filterLPRight = s.right.lp;
    e.filterHPLeft = s.left.hp;
    e.filterHPRight = s.right.hp;
    e.filterBPLeft = s.left.bp;
    e.filterBPRight = s.right.bp;
    e.setFilterFrequencyLeft (s.frequencyLeft);
    e.setFilterFrequencyRight (s.frequencyRight);
    // Resonance goes straight into each filter, so each filter must recompute its coefficients by
    // hand.
    for (qBiquad* f : { static_cast<qBiquad*> (e.lowPassLeft.get()), static_cast<qBiquad*> (e.highPassLeft.get()),
                        static_cast<qBiquad*> (e.bandPassLeft.get()) })
    {
        f->resonance = s.resonanceLeft;
        f->updateCoefficients();
    }
    for (qBiquad* f : { static_cast<qBiquad*> (e.lowPassRight.get()), static_cast<qBiquad*> (e.highPassRight.get()),
                        static_cast<qBiquad*> (e.bandPassRight.get()) })
    {
        f->resonance = s.resonanceRight;
        f->updateCoefficients();
    }
    e.panLeft = s.panLeft;
    e.panRight = s.panRight;
    e.bypass = s.bypass;

    qEffect* const components[] = { e.preDelayLeft.get(),  e.preDelayRight.get(), e.combLeft.get(),
                                    e.combRight.get(),     &e.combLeft->delay,    &e.combRight->delay,
                                    e.lowPassLeft.get(),   e.lowPassRight.get(),  e.highPassLeft.get(),
                                    e.highPassRight.get(), e.bandPassLeft.get(),  e.bandPassRight.get() };
    // Every flag is written on each block, so a component bypassed in one block is restored in the
    // next unless it is picked again.
    for (int i = 0; i < int (std::size (components)); ++i)
        components[i]->bypass = i == s.bypassedComponent;
}

void apply (const Settings& s, Model& m)
{
    m.rate = s.rate;
    // m.pingPong and the comb delay are still the previous block's here. With ping-pong, the left
    // pre-delay is half of the last left comb delay and the right pre-delay is zero.
    m.left.preDelay.delayTime = m.pingPong ? m.left.comb.line.delayTime * 0.5f : s.preDelayLeft;
    m.right.preDelay.delayTime = m.pingPong ? 0.0f : s.preDelayRight;
    // The sync, tempo, dotted and triplet values stored below are not set yet, so delaySeconds
    // still uses the previous block's values. Moving those assignments above this line would
    // change every synced time.
    m.left.comb.line.delayTime = m.delaySeconds (s.delayLeft);
    m.right.comb.line.delayTime = m.delaySeconds (s.delayRight);
    m.left.comb.feedback = s.feedbackLeft;
    m.right.comb.feedback = s.feedbackRight;
    m.syncOn = s.syncOn;
    m.tempo = s.tempo;
    m.dotted = s.dotted;
    m.triplet = s.triplet;
    m.pingPong = s.pingPong;
    m.left.switches = s.left;
    m.right.switches = s.right;
    Model::setFrequency (m.left, s.frequencyLeft, s.rate);
    Model::setFrequency (m.right, s.frequencyRight, s.rate);
    Model::setResonance (m.left, s.resonanceLeft, s.rate);
    Model::setResonance (m.right, s.resonanceRight, s.rate);
    m.panLeft = s.panLeft;
    m.panRight = s.panRight;
    m.bypass = s.bypass;

    // The same component order as the engine's list, so one index bypasses the matching pair.
    bool* const flags[] = { &m.left.preDelay.bypass,  &m.right.preDelay.bypass, &m.left.comb.bypass,
                            &m.right.comb.bypass,     &m.left.comb.line.bypass, &m.right.comb.line.bypass,
                            &m.left.lowPass.bypass,   &m.right.lowPass.bypass,  &m.left.highPass.bypass,
                            &m.right.highPass.bypass, &m.left.bandPass.bypass,  &m.right.bandPass.bypass };
    for (int i = 0; i < int (std::size (flags)); ++i)
        *flags[i] = i == s.bypassedComponent;
}

// ---------------------------------------------------------------------------------------------
// Random settings and input from a fixed seed.

class Scenario
{
public:
    explicit Scenario (unsigned seed)
        : rng (seed)
    {
    }

    Settings settings (int leftBits, int rightBits)
    {
        Settings s {};
        // The rate changes in about one block in ten and otherwise carries over. The first block
        // starts from 48000.
        s.rate = chance (0.1) ? pick ({ 44100.0f, 48000.0f, 96000.0f, 22050.0f }) : currentRate;
        currentRate = s.rate;
        s.preDelayLeft = time();
        s.preDelayRight = time();
        s.delayLeft = time();
        s.delayRight = time();
        // The 25% case is drawn only after all four times, so the number of draws per block stays
        // fixed.
        if (chance (0.25))
            s.delayLeft = s.delayRight = 0.0f; // no delay in either comb, as in the default settings
        // Feedback magnitude stays below 0.97, and 15% of blocks have none at all.
        s.feedbackLeft = chance (0.15) ? 0.0f : uniform (-0.97f, 0.97f);
        s.feedbackRight = chance (0.15) ? 0.0f : uniform (-0.97f, 0.97f);
        s.syncOn = chance (0.5);
        s.dotted = chance (0.5);
        s.triplet = chance (0.5);
        s.pingPong = chance (0.5);
        s.tempo = pick ({ 120.0f, 60.0f, 97.5f, 174.0f, 20.0f });
        s.left = switchesFromBits (leftBits);
        s.right = switchesFromBits (rightBits);
        s.frequencyLeft = uniform (0.0f, 1.0f);
        s.frequencyRight = uniform (0.0f, 1.0f);
        s.resonanceLeft = static_cast<float> (0.95 * uniform (0.0f, 1.0f));
        s.resonanceRight = static_cast<float> (0.95 * uniform (0.0f, 1.0f));
        s.panLeft = chance (0.2) ? pick ({ 0.0f, 1.0f, 0.5f }) : uniform (0.0f, 1.0f);
        s.panRight = chance (0.2) ? pick ({ 0.0f, 1.0f, 0.5f }) : uniform (0.0f, 1.0f);
        s.bypass = chance (0.06);
        // 15% of blocks bypass one of the twelve components.
        s.bypassedComponent = chance (0.15) ? static_cast<int> (rng() % 12) : -1;
        return s;
    }

    // Noise, sparse impulses or silence, now and then with a non-finite sample.
    void input (std::vector<float>& block)
    {
        // Kinds 0 and 1 give noise, so half the blocks are noisy. Kind 2 gives about one impulse
        // in 97 samples, and kind 3 gives silence.
        const int kind = static_cast<int> (rng() % 4);
        for (size_t i = 0; i < block.size(); ++i)
        {
            switch (kind)
            {
                case 0:
                case 1:
                    block[i] = uniform (-1.0f, 1.0f);
                    break;
                case 2:
                    block[i] = rng() % 97 == 0 ? uniform (-1.0f, 1.0f) : 0.0f;
                    break;
                default:
                    block[i] = 0.0f;
                    break;
            }
            // About one sample in 211 becomes infinite or NaN, testing the model's replacement of
            // non-finite input with zero.
            if (rng() % 211 == 0)
                block[i] = pick ({ std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                   -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::quiet_NaN() });
        }
    }

    // Every helper draws from the one generator. The same seed and call order replay the same
    // scenario, so a failing seed reproduces.
    bool chance (double p) { return std::uniform_real_distribution<double> (0.0, 1.0) (rng) < p; }
    float uniform (float lo, float hi) { return std::uniform_real_distribution<float> (lo, hi) (rng); }
    float pick (std::initializer_list<float> values) { return values.begin()[rng() % values.size()]; }

private:
    // Seconds without sync, a 0..1 note value with it; now and then a value for the line's edges:
    // a few samples, longer than the line, zero, negative or not a number.
    float time()
    {
        // At 48 kHz, 25 s asks for 1.2 million samples. -0.3 and NaN fall outside the line's range
        // test and give zero samples.
        if (chance (0.2))
            return pick ({ 0.0f, 1.0e-5f, 2.5e-5f, 5.0e-5f, 25.0f, 1.0e6f, -0.3f,
                           std::numeric_limits<float>::quiet_NaN(), 19.9999f });
        return uniform (0.0f, 1.0f);
    }

    std::mt19937 rng;
    float currentRate = 48000.0f;
};

// ---------------------------------------------------------------------------------------------
// Comparison of everything public.

void expectSameLine (const qDelay& e, const Line& m, const char* name, bool withBuffer)
{
    EXPECT_EQ (bitsOf (e.delayTime), bitsOf (m.delayTime)) << name;
    EXPECT_EQ (e.writePosition, m.writePosition) << name;
    EXPECT_EQ (e.delaySamples, m.delaySamples) << name;
    EXPECT_EQ (e.readPosition, m.readPosition) << name;
    EXPECT_EQ (e.bypass, m.bypass) << name;
    if (withBuffer)
    {
        // The buffers are compared byte for byte, as floats. renderAndCompare does this only after
        // its last block.
        EXPECT_EQ (std::memcmp (e.data(), m.buffer.data(), sizeof (float) * capacity), 0) << name << " buffer";
    }
}

void expectSameFilter (const qBiquad& e, const Filter& m, const char* name)
{
    // The two arrays and the name list run in parallel, so all three must keep the same order.
    const float engineValues[] = {
        e.frequency, e.resonance, e.x1, e.x2, e.y1, e.y2, e.a0, e.a1, e.a2, e.b0, e.b1, e.b2
    };
    const float modelValues[] = {
        m.frequency, m.resonance, m.x1, m.x2, m.y1, m.y2, m.a0, m.a1, m.a2, m.b0, m.b1, m.b2
    };
    static const char* const names[] = { "frequency", "resonance", "x1", "x2", "y1", "y2",
                                         "a0",        "a1",        "a2", "b0", "b1", "b2" };
    for (size_t i = 0; i < std::size (names); ++i)
        EXPECT_EQ (bitsOf (engineValues[i]), bitsOf (modelValues[i])) << name << "." << names[i];
    EXPECT_EQ (e.bypass, m.bypass) << name;
}

void expectSameState (const qDelaySyncCS& e, const Model& m, bool withBuffers)
{
    expectSameLine (*e.preDelayLeft, m.left.preDelay, "preDelayLeft", withBuffers);
    expectSameLine (*e.preDelayRight, m.right.preDelay, "preDelayRight", withBuffers);
    expectSameLine (e.combLeft->delay, m.left.comb.line, "combLeft.delay", withBuffers);
    expectSameLine (e.combRight->delay, m.right.comb.line, "combRight.delay", withBuffers);
    EXPECT_EQ (bitsOf (e.combLeft->feedbackMemory), bitsOf (m.left.comb.memory));
    EXPECT_EQ (bitsOf (e.combRight->feedbackMemory), bitsOf (m.right.comb.memory));
    EXPECT_EQ (bitsOf (e.combLeft->feedback), bitsOf (m.left.comb.feedback));
    EXPECT_EQ (bitsOf (e.combRight->feedback), bitsOf (m.right.comb.feedback));
    expectSameFilter (*e.lowPassLeft, m.left.lowPass, "lowPassLeft");
    expectSameFilter (*e.highPassLeft, m.left.highPass, "highPassLeft");
    expectSameFilter (*e.bandPassLeft, m.left.bandPass, "bandPassLeft");
    expectSameFilter (*e.lowPassRight, m.right.lowPass, "lowPassRight");
    expectSameFilter (*e.highPassRight, m.right.highPass, "highPassRight");
    expectSameFilter (*e.bandPassRight, m.right.bandPass, "bandPassRight");
}

// The lines start near their end, each at its own distance, so that their write positions wrap
// during the run and at different frames.
void startNearTheEnd (qDelaySyncCS& e, Model& m, int framesBeforeWrap)
{
    const std::pair<qDelay*, Line*> lines[] = { { e.preDelayLeft.get(), &m.left.preDelay },
                                                { e.preDelayRight.get(), &m.right.preDelay },
                                                { &e.combLeft->delay, &m.left.comb.line },
                                                { &e.combRight->delay, &m.right.comb.line } };
    // Write positions start 9000, 9997, 10994 and 11991 samples before the end, so capacity must
    // exceed 11991. At 256 frames a block, the first line wraps during block 35.
    for (size_t i = 0; i < std::size (lines); ++i)
        lines[i].first->writePosition = lines[i].second->writePosition =
            capacity - framesBeforeWrap - 997 * static_cast<int> (i);
}

enum class Entry
{
    frameByFrame,
    blocks
};

// Frames [begin, end) of an interleaved block through the engine's entry.
void process (qDelaySyncCS& e, Entry entry, std::vector<float>& frames, int begin, int end)
{
    if (entry == Entry::frameByFrame)
    {
        for (int n = begin; n < end; ++n)
            e.processFrame (&frames[static_cast<size_t> (2 * n)], 2);
        return;
    }

    // The block entry gets separate left and right arrays, which are interleaved again afterwards.
    // An empty range still calls processBlock, with zero frames.
    std::vector<float> left, right;
    for (int n = begin; n < end; ++n)
    {
        left.push_back (frames[static_cast<size_t> (2 * n)]);
        right.push_back (frames[static_cast<size_t> (2 * n + 1)]);
    }
    e.processBlock (left.data(), right.data(), end - begin);
    for (int n = begin; n < end; ++n)
    {
        frames[static_cast<size_t> (2 * n)] = left[static_cast<size_t> (n - begin)];
        frames[static_cast<size_t> (2 * n + 1)] = right[static_cast<size_t> (n - begin)];
    }
}

// Renders `blocks` blocks of blockFrames frames through both and stops at the first block whose
// output differs. nextSwitches gives each block's (left, right) switch bits. The block entry gets
// each block in a few pieces of random length, empty ones included, as a host with split blocks
// would pass them.
template <typename NextSwitches>
void renderAndCompare (Entry entry, unsigned seed, int blocks, NextSwitches nextSwitches, int blockFrames = 256)
{
    qDelaySyncCS engine;
    auto model = std::make_unique<Model>();
    model->rate = engine.globalSampleRate.load();
    Scenario scenario (seed);
    // A separate generator with the same seed cuts the blocks, so the block entry's extra draws
    // never shift the scenario's sequence. Both entries therefore see identical settings and
    // input.
    std::mt19937 pieces (seed);
    startNearTheEnd (engine, *model, 9000);

    const auto frames = static_cast<size_t> (2 * blockFrames);
    std::vector<float> input (frames), fromEngine (frames), fromModel (frames);
    for (int block = 0; block < blocks; ++block)
    {
        SCOPED_TRACE (testing::Message() << "block " << block);
        const auto [leftBits, rightBits] = nextSwitches (block);
        const auto settings = scenario.settings (leftBits, rightBits);
        apply (settings, engine);
        apply (settings, *model);

        scenario.input (input);
        fromEngine = input;
        fromModel = input;

        // Now and then a delay time or the rate changes between two frames of a block.
        const int changeAt = scenario.chance (0.2) ? static_cast<int> (scenario.uniform (0.0f, blockFrames - 1)) : -1;
        // Drawn on every block, even when unused, to keep the scenario's draw count per block
        // constant.
        const float changedTime = scenario.uniform (0.0f, 0.3f);
        const bool changeRate = scenario.chance (0.3);

        // Sorting keeps duplicate cuts, which become empty pieces. A change at frame 0 falls
        // before the first piece.
        std::vector<int> cuts { 0, blockFrames };
        if (changeAt >= 0)
            cuts.push_back (changeAt);
        if (entry == Entry::blocks)
            for (auto n = pieces() % 4; n > 0; --n)
                cuts.push_back (static_cast<int> (pieces() % unsigned (blockFrames + 1)));
        std::sort (cuts.begin(), cuts.end());

        bool changed = false;
        for (size_t i = 0; i + 1 < cuts.size(); ++i)
        {
            // The flag applies the change only once when several pieces start at the same frame.
            // Filter coefficients are not recomputed, so a rate change reaches only the line
            // lengths.
            if (cuts[i] == changeAt && ! changed)
            {
                if (changeRate)
                    engine.globalSampleRate.store (engine.globalSampleRate.load() * 0.5f);
                else
                    engine.combRight->delay.delayTime = changedTime;
                changed = true;
            }
            process (engine, entry, fromEngine, cuts[i], cuts[i + 1]);
        }

        // The model runs frame by frame and makes the same change just before the same frame.
        for (int n = 0; n < blockFrames; ++n)
        {
            if (n == changeAt)
            {
                if (changeRate)
                    model->rate *= 0.5f;
                else
                    model->right.comb.line.delayTime = changedTime;
            }
            model->process (&fromModel[static_cast<size_t> (2 * n)]);
        }

        // Only the first differing sample is reported, and the run then stops, since later blocks
        // would differ anyway.
        if (std::memcmp (fromEngine.data(), fromModel.data(), sizeof (float) * fromEngine.size()) != 0)
        {
            for (size_t i = 0; i < fromEngine.size(); ++i)
                if (bitsOf (fromEngine[i]) != bitsOf (fromModel[i]))
                {
                    ADD_FAILURE() << "frame " << i / 2 << " channel " << i % 2 << ": engine " << fromEngine[i]
                                  << ", model " << fromModel[i] << " (left switches " << leftBits << ", right "
                                  << rightBits << ")";
                    break;
                }
            return;
        }

        // State is checked after every block, without the buffers. Stopping at the first failure
        // keeps a single fault from flooding the output.
        expectSameState (engine, *model, false);
        if (testing::Test::HasFailure())
            return;
    }
    expectSameState (engine, *model, true);
}

// Switch bits: 1 section on, 2 low-pass, 4 high-pass, 8 band-pass. The partner is never the same
// combination: 7b + 5 = b (mod 16) has no solution.
int partnerOf (int bits)
{
    // 7b + 5 = b would need 6b = 11 (mod 16), but 6b is even and 11 is odd. For example, 0 pairs
    // with 5 and 15 with 14.
    return (7 * bits + 5) % 16;
}

std::string entryName (Entry entry)
{
    return entry == Entry::frameByFrame ? "FrameByFrame" : "Blocks";
}

void PrintTo (Entry entry, std::ostream* os)
{
    *os << entryName (entry);
}
} // namespace

class EngineReference : public testing::TestWithParam<std::tuple<int, Entry>>
{
};

// Each of the sixteen switch combinations on one side with a different one on the other, both ways
// round, and on both sides at once.
TEST_P (EngineReference, EveryOutputBitAndStateMatchTheModel)
{
    const auto [bits, entry] = GetParam();
    ASSERT_NE (partnerOf (bits), bits);

    {
        SCOPED_TRACE ("combination on the left");
        // Each case uses its own seed, so the three runs and all thirty-two parameter cases draw
        // different scenarios.
        renderAndCompare (entry, 1000u + unsigned (bits), 160,
                          [&] (int) {
                              return std::pair { bits, partnerOf (bits) };
                          });
    }
    {
        SCOPED_TRACE ("combination on the right");
        renderAndCompare (entry, 2000u + unsigned (bits), 160,
                          [&] (int) {
                              return std::pair { partnerOf (bits), bits };
                          });
    }
    {
        SCOPED_TRACE ("combination on both sides");
        renderAndCompare (entry, 3000u + unsigned (bits), 160, [&] (int) { return std::pair { bits, bits }; });
    }
}

INSTANTIATE_TEST_SUITE_P (
    SwitchCombinations, EngineReference,
    testing::Combine (testing::Range (0, 16), testing::Values (Entry::frameByFrame, Entry::blocks)),
    [] (const testing::TestParamInfo<std::tuple<int, Entry>>& info)
    { return entryName (std::get<1> (info.param)) + "Switches" + std::to_string (std::get<0> (info.param)); });

class EngineReferenceEntry : public testing::TestWithParam<Entry>
{
};

// Switching filters in and out between blocks: the ones left out keep their histories for later.
TEST_P (EngineReferenceEntry, SwitchesChangingEveryBlock)
{
    std::mt19937 rng (77);
    // Both sides get fresh random bits on every block, so filters leave and rejoin the chain with
    // their histories kept.
    renderAndCompare (GetParam(), 4000u, 400, [&] (int) { return std::pair { int (rng() % 16), int (rng() % 16) }; });
}

INSTANTIATE_TEST_SUITE_P (Entries, EngineReferenceEntry, testing::Values (Entry::frameByFrame, Entry::blocks),
                          [] (const testing::TestParamInfo<Entry>& info) { return entryName (info.param); });

// Long blocks: every line wraps inside one call, and the delays, rate and switches of each block hold
// for thousands of frames.
TEST (EngineReferenceLongBlocks, EveryLineWrapsInsideOneCall)
{
    std::mt19937 rng (78);
    // At 4000 frames a block, the first line wraps within block 2, and every block's settings hold
    // over one long call that the cuts split into only a few pieces.
    renderAndCompare (
        Entry::blocks, 5000u, 24,
        [&] (int) {
            return std::pair { int (rng() % 16), int (rng() % 16) };
        },
        4000);
}
