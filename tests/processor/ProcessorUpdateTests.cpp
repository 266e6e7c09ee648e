/*
 * Checks bit for bit that whatever the processor caches or skips between blocks leaves its results
 * unchanged. FullUpdateReference drives its own qDelaySyncCS from the same parameter values,
 * recomputing every setting each block, and mimics the processor's block order: the stream-start
 * updates, one update per block, selection and mix per frame in 256-frame chunks, and the tempo
 * read after the block. Before each block the test copies the processor's values into the
 * reference, both process the same input in place, and the output bits and the engine fields
 * collected by publicState must match.
 */
#include "ProcessorTestSupport.h"
#include "tests/robustness/TestSeed.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <utility>

namespace
{
using P = ParameterTable;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// The processor's arithmetic with nothing cached and nothing skipped: every value is read into the
// engine and every coefficient and gain computed for every block, selection and mix for every frame.
class FullUpdateReference
{
public:
    void setValues (QVPluginAudioProcessor& p)
    {
        // Read through getParameter, so program changes and unclamped or NaN values reach the
        // reference exactly as the processor holds them.
        for (int i = 0; i < P::numParameters; ++i)
            values[static_cast<size_t> (i)] = p.getParameter (i);
    }

    void prepare (double sampleRate)
    {
        const auto rate = static_cast<float> (sampleRate);
        // A rate that is not finite and positive keeps the previous one, but the stream is
        // restarted either way.
        if (std::isfinite (rate) && rate > 0.0f)
            engine.globalSampleRate.store (rate);
        streamStarting = true;
    }

    void process (float* left, float* right, int numFrames, const TestPlayHead& head)
    {
        juce::ScopedNoDenormals noDenormals;
        // A stream's first block reads the tempo first and applies every setting at once.
        if (std::exchange (streamStarting, false))
        {
            readTempo (head);
            // In update the pre-delays are set before the delay times, and the delay times before
            // the sync, tempo, dot and ping-pong flags; the two extra calls let what one call
            // writes late reach what it sets early, so everything applies in the first block.
            update();
            update();
        }
        update();
        // The engine works in place, so each chunk's dry copy must be taken before it runs.
        for (int start = 0; start < numFrames; start += 256)
        {
            const int frames = std::min (256, numFrames - start);
            float* const outL = left + start;
            float* const outR = right + start;
            float dryL[256], dryR[256], wetL[256], wetR[256];
            for (int i = 0; i < frames; ++i)
            {
                const bool takeLeft = value (P::leftSelButton) != 0.0f;
                const bool takeRight = value (P::rightSelButton) != 0.0f;
                // Read as (!takeLeft & takeRight): the right input feeds the left side only when
                // the right is selected and the left is not.
                dryL[i] = wetL[i] = ! takeLeft & takeRight ? outR[i] : outL[i];
                dryR[i] = wetR[i] = takeLeft ? outL[i] : outR[i];
            }
            engine.processBlock (wetL, wetR, frames);
            for (int i = 0; i < frames; ++i)
            {
                const float mixL = value (P::mixLeft), mixR = value (P::mixRight);
                // The order of multiplications must match the processor's for the output to agree
                // bit for bit.
                outL[i] = (1.0f - mixL) * dryL[i] * gainLeft + mixL * wetL[i] * gainLeft;
                outR[i] = (1.0f - mixR) * dryR[i] * gainRight + mixR * wetR[i] * gainRight;
            }
        }
        // Read after the block, used by the next one.
        readTempo (head);
    }

    qDelaySyncCS engine;

private:
    float value (int i) const { return values[static_cast<size_t> (i)]; }
    // Only exactly 1.0 is on; 0.5, 0.999, -0.0 and NaN are off.
    static bool isOn (float v) { return v == 1.0f; }

    void update()
    {
        auto& e = engine;
        e.setPreDelayLeft (value (P::preDelayLeft));
        e.setPreDelayRight (value (P::preDelayRight));
        e.combLeft->delay.delayTime = e.delaySeconds (value (P::delayLeft));
        e.combRight->delay.delayTime = e.delaySeconds (value (P::delayRight));
        e.combLeft->feedback = value (P::feedbackLeft);
        e.combRight->feedback = value (P::feedbackRight);
        e.syncOn = isOn (value (P::delaySyncButton));
        e.tempo = static_cast<float> (tempo);
        e.dotted = isOn (value (P::delayDotButton));
        e.triplet = isOn (value (P::delayTripletButton));
        e.pingPong = isOn (value (P::pingPongModeButton));
        e.filterOnLeft = isOn (value (P::filterOnButton));
        e.filterOnRight = isOn (value (P::filterOnButtonB));
        e.filterLPLeft = isOn (value (P::filterLPButton));
        e.filterLPRight = isOn (value (P::filterLPButtonB));
        e.filterHPLeft = isOn (value (P::filterHPButton));
        e.filterHPRight = isOn (value (P::filterHPButtonB));
        e.filterBPLeft = isOn (value (P::filterBPButton));
        e.filterBPRight = isOn (value (P::filterBPButtonB));

        // Frequency v = 0 puts the low-pass at note 127 and high- and band-pass at note 0; v = 0.5
        // puts all three at 63.5.
        const auto tune = [] (float v, float r, qBiquad& lp, qBiquad& hp, qBiquad& bp)
        {
            lp.frequency = noteToFrequency ((1.0f - v) * 127.0f);
            hp.frequency = bp.frequency = noteToFrequency (v * 127.0f);
            for (auto* f : { &lp, &hp, &bp })
            {
                f->resonance = r;
                f->updateCoefficients();
            }
        };
        tune (value (P::filterFreqLeft), static_cast<float> (0.95 * value (P::filterResLeft)), *e.lowPassLeft,
              *e.highPassLeft, *e.bandPassLeft);
        tune (value (P::filterFreqRight), static_cast<float> (0.95 * value (P::filterResRight)), *e.lowPassRight,
              *e.highPassRight, *e.bandPassRight);

        e.panLeft = value (P::panLeft);
        e.panRight = value (P::panRight);
        e.bypass = ! isOn (value (P::onButton));
        // With bypass the gain is 1; otherwise v = 0.5 gives 1.12202^0 = 1.
        gainLeft = e.bypass ? 1.0f : std::pow (1.12202f, value (P::outputLeft) * 24.0f - 12.0f);
        gainRight = e.bypass ? 1.0f : std::pow (1.12202f, value (P::outputRight) * 24.0f - 12.0f);
    }

    // A play head that reports nothing falls back to 120 BPM.
    void readTempo (const TestPlayHead& head) { tempo = head.reports ? head.bpm : 120.0; }

    std::array<float, P::numParameters> values {};
    double tempo = 120.0;
    bool streamStarting = false;
    float gainLeft = 1.0f, gainRight = 1.0f;
};

// Comparing bit patterns treats two NaNs as equal and tells -0.0 from 0.0, where == would not.
template <typename T> std::uint32_t bitsOf (T v)
{
    static_assert (sizeof (T) == 4);
    std::uint32_t b;
    std::memcpy (&b, &v, 4);
    return b;
}

// Every public field of the engine, as bits: a stale setting shows here even while its filter or
// line is switched out of the audio.
std::vector<std::uint32_t> publicState (const qDelaySyncCS& e)
{
    // The fields of the two pre-delays and the two comb lines come first, then feedback, filter
    // state and coefficients, flags as 0 or 1, then tempo, pans and rate.
    std::vector<std::uint32_t> s;
    for (const qDelay* d : { e.preDelayLeft.get(), e.preDelayRight.get(), &e.combLeft->delay, &e.combRight->delay })
        s.insert (
            s.end(),
            { bitsOf (d->delayTime), bitsOf (d->writePosition), bitsOf (d->delaySamples), bitsOf (d->readPosition) });
    for (const qComb* c : { e.combLeft.get(), e.combRight.get() })
        s.insert (s.end(), { bitsOf (c->feedback), bitsOf (c->feedbackMemory) });
    for (const qBiquad* f :
         { static_cast<const qBiquad*> (e.lowPassLeft.get()), static_cast<const qBiquad*> (e.highPassLeft.get()),
           static_cast<const qBiquad*> (e.bandPassLeft.get()), static_cast<const qBiquad*> (e.lowPassRight.get()),
           static_cast<const qBiquad*> (e.highPassRight.get()), static_cast<const qBiquad*> (e.bandPassRight.get()) })
        s.insert (s.end(),
                  { bitsOf (f->frequency), bitsOf (f->resonance), bitsOf (f->x1), bitsOf (f->x2), bitsOf (f->y1),
                    bitsOf (f->y2), bitsOf (f->a0), bitsOf (f->a1), bitsOf (f->a2), bitsOf (f->b0), bitsOf (f->b1),
                    bitsOf (f->b2) });
    for (const bool flag :
         { e.bypass, e.pingPong, e.syncOn, e.dotted, e.triplet, e.filterOnLeft, e.filterOnRight, e.filterLPLeft,
           e.filterLPRight, e.filterHPLeft, e.filterHPRight, e.filterBPLeft, e.filterBPRight })
        s.push_back (flag);
    s.insert (s.end(),
              { bitsOf (e.tempo), bitsOf (e.panLeft), bitsOf (e.panRight), bitsOf (e.globalSampleRate.load()) });
    return s;
}

bool isSwitch (int index)
{
    // Switch parameters are those whose names contain "Button".
    return P::entries[static_cast<size_t> (index)].name.find ("Button") != std::string_view::npos;
}
} // namespace

// Whatever the processor caches or skips from one block to the next must not show: parameters,
// tempo and sample rate change at random between blocks of 1 to 4096 frames, often staying put
// for a few blocks (settings that reach the engine a block or two late), with input that is not
// always finite; every output bit and every public engine field must equal the full update's.
TEST (ProcessorUpdate, RandomChangesMatchTheFullUpdateBitForBit)
{
    std::mt19937_64 rng (testSeed());
    const auto chance = [&] (double p) { return std::bernoulli_distribution (p) (rng); };
    const auto pick = [&] (auto... options)
    {
        // The options share their common type, so pick works for floats, doubles and ints alike.
        const std::array<std::common_type_t<decltype (options)...>, sizeof...(options)> all { options... };
        return all[std::uniform_int_distribution<size_t> (0, all.size() - 1) (rng)];
    };
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    QVPluginAudioProcessor p;
    FullUpdateReference reference;
    TestPlayHead head;
    p.setPlayHead (&head);
    p.prepareToPlay (48000.0, 4096);
    reference.prepare (48000.0);

    const auto newValue = [&] (int index)
    {
        // One draw in ten is an edge value: negative zero, out of range, NaN or the current value,
        // which changes nothing.
        if (chance (0.1))
            return pick (0.0f, -0.0f, 1.0f, 1.5f, -0.25f, notANumber, p.getParameter (index));
        // Switches get 1.0 twice as often as 0.0 or 0.5, which stays off.
        return isSwitch (index) ? pick (0.0f, 1.0f, 1.0f, 0.5f) : unit (rng);
    };

    std::vector<float> left (4096), right (4096), expectedLeft (4096), expectedRight (4096);
    juce::MidiBuffer midi;
    for (int block = 0; block < 2000; ++block)
    {
        if (chance (0.6))
            for (int k = chance (0.05) ? P::numParameters : std::uniform_int_distribution (1, 4) (rng); k > 0; --k)
            {
                const int index = std::uniform_int_distribution (0, P::numParameters - 1) (rng);
                p.setParameter (index, newValue (index));
            }
        if (chance (0.02))
            p.setCurrentProgram (std::uniform_int_distribution (0, 2) (rng));
        if (chance (0.05))
        {
            // The invalid rates must be ignored alike by both sides.
            const double rate = pick (44100.0, 48000.0, 96000.0, 22050.0, 192000.0, 8000.0, 0.0, -48000.0,
                                      static_cast<double> (notANumber), 1e300);
            p.prepareToPlay (rate, 4096);
            reference.prepare (rate);
        }
        if (chance (0.05))
        {
            head.reports = ! chance (0.2);
            head.bpm = pick (60.0, 90.0, 120.0, 137.5, 200.0, 300.0);
        }
        // Copied after the program change, so the reference sees the program's values.
        reference.setValues (p);

        const int frames = chance (0.1)
            ? pick (1, 255, 256, 257, 512, 4096)
            : int (std::exp (std::uniform_real_distribution<double> (0.0, std::log (4096.0)) (rng)));
        std::uniform_real_distribution<float> noise (-0.25f, 0.25f);
        for (int i = 0; i < frames; ++i)
        {
            left[size_t (i)] = noise (rng);
            right[size_t (i)] = noise (rng);
        }
        if (chance (0.2))
            for (int k = std::uniform_int_distribution (1, 3) (rng); k > 0; --k)
            {
                auto& channel = chance (0.5) ? left : right;
                channel[std::uniform_int_distribution<size_t> (0, size_t (frames - 1)) (rng)] =
                    pick (notANumber, infinity, -infinity, 3e38f);
            }
        // The reference gets its own copy, because the processor overwrites left and right in
        // place.
        std::copy_n (left.begin(), frames, expectedLeft.begin());
        std::copy_n (right.begin(), frames, expectedRight.begin());

        float* channels[] = { left.data(), right.data() };
        juce::AudioBuffer<float> buffer (channels, 2, frames);
        p.processBlock (buffer, midi);
        reference.process (expectedLeft.data(), expectedRight.data(), frames, head);

        for (int i = 0; i < frames; ++i)
        {
            ASSERT_EQ (bitsOf (left[size_t (i)]), bitsOf (expectedLeft[size_t (i)]))
                << "left, block " << block << " of " << frames << " frames, frame " << i;
            ASSERT_EQ (bitsOf (right[size_t (i)]), bitsOf (expectedRight[size_t (i)]))
                << "right, block " << block << " of " << frames << " frames, frame " << i;
        }
        ASSERT_EQ (publicState (p.getEngine()), publicState (reference.engine)) << "after block " << block;
    }
}
