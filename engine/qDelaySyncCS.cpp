/*
 * Wires the stereo delay's per-side components to this instance's sample rate. Each block goes to
 * the lane path, or to the per-component loop when any delay line or comb is bypassed. The setters
 * turn 0..1 control values into seconds and filter frequencies: delaySeconds applies tempo sync,
 * and setFilters caches note frequencies by the bits of their value before handing them to each
 * filter's own change check.
 */
#include "qDelaySyncCS.h"

#include <cmath>

// Two paths give the same output. The reference is per component: each side's pre-delay, comb
// and filters in turn, one sample at a time (processComponentwise); the block path
// (processLanes, qDelaySyncCSBlock.cpp) carries both sides in lanes for a whole call and must
// match it to the bit, in output and in every component's state, however a signal is cut into calls.
qDelaySyncCS::qDelaySyncCS()
{
    // Each component keeps a reference to this instance's globalSampleRate, so changing it retunes
    // all ten components and no other instance.
    preDelayLeft = std::make_unique<qDelay> (globalSampleRate);
    preDelayRight = std::make_unique<qDelay> (globalSampleRate);
    combLeft = std::make_unique<qComb> (globalSampleRate);
    combRight = std::make_unique<qComb> (globalSampleRate);
    lowPassLeft = std::make_unique<qLP2p> (globalSampleRate);
    lowPassRight = std::make_unique<qLP2p> (globalSampleRate);
    highPassLeft = std::make_unique<qHP2p> (globalSampleRate);
    highPassRight = std::make_unique<qHP2p> (globalSampleRate);
    bandPassLeft = std::make_unique<qBP2p> (globalSampleRate);
    bandPassRight = std::make_unique<qBP2p> (globalSampleRate);
}

qDelaySyncCS::~qDelaySyncCS()
{
    // The components are released here, in the body, while globalSampleRate, which they all refer
    // to, is still alive.
    preDelayLeft.reset();
    preDelayRight.reset();
    combLeft.reset();
    combRight.reset();
    lowPassLeft.reset();
    lowPassRight.reset();
    highPassLeft.reset();
    highPassRight.reset();
    bandPassLeft.reset();
    bandPassRight.reset();
}

float* qDelaySyncCS::processFrame (float* frame, int)
{
    // One interleaved frame is handled as a one-frame block with right at frame[1]; the channel
    // count is ignored, so frame must hold at least two floats.
    processBlock (frame, frame + 1, 1);
    return frame;
}

void qDelaySyncCS::processBlock (float* left, float* right, int numFrames)
{
    // A bypassed effect leaves both buffers untouched, so the output is then the dry input rather
    // than the wet signal.
    if (bypass || numFrames <= 0)
        return;

    // A non-finite input would stay in the feedback loop and the filter histories for good: it
    // counts as 0. One branch-free pass, so that the frame loop takes finished input.
    for (int i = 0; i < numFrames; ++i)
    {
        left[i] = finiteOrZero (left[i]);
        right[i] = finiteOrZero (right[i]);
    }
    processFiniteBlock (left, right, numFrames);
}

void qDelaySyncCS::processFiniteBlock (float* left, float* right, int numFrames)
{
    if (bypass || numFrames <= 0)
        return;

    // A bypassed pre-delay, comb or comb line sends the whole block down the per-component path;
    // the lane path runs only when all six are active, and the filters' bypass flags play no part
    // in this choice.
    if (preDelayLeft->bypass || preDelayRight->bypass || combLeft->bypass || combRight->bypass || combLeft->delay.bypass
        || combRight->delay.bypass)
    {
        processComponentwise (left, right, numFrames);
        return;
    }

    processLanes (left, right, numFrames);
}

void qDelaySyncCS::processComponentwise (float* left, float* right, int numFrames)
{
    // Runs one channel's chain for one sample: pre-delay, then comb, then each filter that both
    // the side's section switch and its own switch enable, in low-pass, high-pass, band-pass
    // order.
    const auto side = [] (float x, qDelay& preDelay, qComb& comb, bool section, bool lp, qBiquad& lowPass, bool hp,
                          qBiquad& highPass, bool bp, qBiquad& bandPass)
    {
        x = comb.processSample (preDelay.processSample (x));
        if (section && lp)
            x = lowPass.processSample (x);
        if (section && hp)
            x = highPass.processSample (x);
        if (section && bp)
            x = bandPass.processSample (x);
        return x;
    };

    // Both sides are computed from the unchanged inputs before either is written back, because the
    // pan mixes each output from both.
    for (int i = 0; i < numFrames; ++i)
    {
        const float l = side (left[i], *preDelayLeft, *combLeft, filterOnLeft, filterLPLeft, *lowPassLeft, filterHPLeft,
                              *highPassLeft, filterBPLeft, *bandPassLeft);
        const float r = side (right[i], *preDelayRight, *combRight, filterOnRight, filterLPRight, *lowPassRight,
                              filterHPRight, *highPassRight, filterBPRight, *bandPassRight);
        // With both pans 0 each side passes straight through; with panLeft 0.25 and panRight 0,
        // left gets 0.75 l and right gets 0.25 l + r.
        left[i] = (1.0f - panLeft) * l + panRight * r;
        right[i] = panLeft * l + (1.0f - panRight) * r;
    }
}

int qDelaySyncCS::noteDivision (float v) noexcept
{
    // k = 6v + 1 splits 0..1 into six bands of width 1/6; v = 0.5 gives k = 4, so denominator 8,
    // an eighth note.
    const double k = static_cast<double> (v) * 6.0 + 1.0;
    // Values below 0, at or above 1, and NaN all fail this test and give a whole note.
    if (! (k >= 1.0 && k < 7.0))
        return 1;
    static constexpr int denominators[] = { 64, 32, 16, 8, 4, 2 };
    return denominators[static_cast<int> (k) - 1];
}

float qDelaySyncCS::delaySeconds (float v) const noexcept
{
    // Unsynced, the value is already the delay in seconds.
    if (! syncOn)
        return v;

    float q = 1.0f / static_cast<float> (noteDivision (v));
    // Dotted takes precedence over triplet: a dotted eighth is 0.125 × 1.5 = 0.1875 of a whole
    // note, a triplet eighth is 0.125 × 2/3.
    if (dotted)
        q = q * 0.5f + q;
    else if (triplet)
        q = static_cast<float> (q * 0.6666666666666666);

    const float beatsPerSecond = tempo / 60.0f;
    // At the default tempo of 120, beatsPerSecond is 2 and a whole note lasts 2 s, so an eighth
    // note gives 0.25 s.
    const float wholeNote = 4.0f / beatsPerSecond;
    return wholeNote * q;
}

void qDelaySyncCS::setDelayLeft (float v)
{
    // Only the comb's line gets this time; setPreDelayLeft reads it under ping-pong, so this
    // setter must run first for the halved pre-delay to follow it.
    combLeft->delay.delayTime = delaySeconds (v);
}
void qDelaySyncCS::setDelayRight (float v)
{
    combRight->delay.delayTime = delaySeconds (v);
}

void qDelaySyncCS::setPreDelayLeft (float v)
{
    // Under ping-pong the left pre-delay is half the left comb delay, whatever v is: a 0.5 s delay
    // gives 0.25 s.
    preDelayLeft->delayTime = pingPong ? combLeft->delay.delayTime * 0.5f : v;
}

void qDelaySyncCS::setPreDelayRight (float v)
{
    // Under ping-pong the right side gets no pre-delay at all.
    preDelayRight->delayTime = pingPong ? 0.0f : v;
}

void qDelaySyncCS::setFrequencies (float v, qLP2p& lp, qHP2p& hp, qBP2p& bp)
{
    // The low-pass runs the value downward and the other two upward: v = 0 puts the low-pass at
    // note 127 and the high-pass and band-pass at note 0.
    lp.frequency = noteToFrequency ((1.0f - v) * 127.0f);
    // Coefficients are recomputed unconditionally here, unlike setFilters, which lets each filter
    // skip unchanged values.
    lp.updateCoefficients();
    const float n = v * 127.0f;
    hp.frequency = noteToFrequency (n);
    hp.updateCoefficients();
    bp.frequency = noteToFrequency (n);
    bp.updateCoefficients();
}

void qDelaySyncCS::setFilterFrequencyLeft (float v)
{
    setFrequencies (v, *lowPassLeft, *highPassLeft, *bandPassLeft);
}
void qDelaySyncCS::setFilterFrequencyRight (float v)
{
    setFrequencies (v, *lowPassRight, *highPassRight, *bandPassRight);
}

void qDelaySyncCS::setFilters (float v, float resonance, NoteFrequencies& notes, qLP2p& lp, qHP2p& hp, qBP2p& bp)
{
    std::uint32_t bits;
    std::memcpy (&bits, &v, sizeof bits);
    // The note frequencies are recomputed only on the first call or when v's bits differ, so
    // repeated equal values skip both pow calls.
    if (! notes.known || bits != notes.value)
    {
        notes = { bits, true, noteToFrequency ((1.0f - v) * 127.0f), noteToFrequency (v * 127.0f) };
    }
    // The band-pass shares the high-pass note frequency; each filter then decides from the bits
    // whether its coefficients need recomputing.
    lp.setFrequencyAndResonance (notes.low, resonance);
    hp.setFrequencyAndResonance (notes.high, resonance);
    bp.setFrequencyAndResonance (notes.high, resonance);
}

void qDelaySyncCS::setFiltersLeft (float frequencyValue, float resonance)
{
    setFilters (frequencyValue, resonance, notesLeft, *lowPassLeft, *highPassLeft, *bandPassLeft);
}
void qDelaySyncCS::setFiltersRight (float frequencyValue, float resonance)
{
    setFilters (frequencyValue, resonance, notesRight, *lowPassRight, *highPassRight, *bandPassRight);
}
