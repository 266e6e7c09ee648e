#include "qDelaySyncCS.h"

#include <cstdint>
#include <cstring>

namespace
{
// A non-finite input would stay in the feedback loop and the filter histories for good.
inline float finiteOrZero (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return (bits & 0x7f800000u) == 0x7f800000u ? 0.0f : x;
}

inline float runChain (float x, bool on, bool lp, bool hp, bool bp,
                       qLP2p& lowPass, qHP2p& highPass, qBP2p& bandPass)
{
    if (! on)
        return x;
    if (lp)
        x = lowPass.processSample (x);
    if (hp)
        x = highPass.processSample (x);
    if (bp)
        x = bandPass.processSample (x);
    return x;
}
} // namespace

qDelaySyncCS::qDelaySyncCS()
{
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
    if (bypass)
        return frame;

    float l = preDelayLeft->processSample (finiteOrZero (frame[0]));
    float r = preDelayRight->processSample (finiteOrZero (frame[1]));
    l = combLeft->processSample (l);
    r = combRight->processSample (r);
    l = runChain (l, filterOnLeft, filterLPLeft, filterHPLeft, filterBPLeft, *lowPassLeft, *highPassLeft, *bandPassLeft);
    r = runChain (r, filterOnRight, filterLPRight, filterHPRight, filterBPRight, *lowPassRight, *highPassRight, *bandPassRight);

    frame[0] = (1.0f - panLeft) * l + panRight * r;
    frame[1] = panLeft * l + (1.0f - panRight) * r;
    return frame;
}

int qDelaySyncCS::noteDivision (float v) noexcept
{
    const double k = static_cast<double> (v) * 6.0 + 1.0;
    if (! (k >= 1.0 && k < 7.0))
        return 1;
    static constexpr int denominators[] = { 64, 32, 16, 8, 4, 2 };
    return denominators[static_cast<int> (k) - 1];
}

float qDelaySyncCS::delaySeconds (float v) const noexcept
{
    if (! syncOn)
        return v;

    float q = 1.0f / static_cast<float> (noteDivision (v));
    if (dotted)
        q = q * 0.5f + q;
    else if (triplet)
        q = static_cast<float> (q * 0.6666666666666666);

    const float beatsPerSecond = tempo / 60.0f;
    const float wholeNote = 4.0f / beatsPerSecond;
    return wholeNote * q;
}

void qDelaySyncCS::setDelayLeft (float v) { combLeft->delay.delayTime = delaySeconds (v); }
void qDelaySyncCS::setDelayRight (float v) { combRight->delay.delayTime = delaySeconds (v); }

void qDelaySyncCS::setPreDelayLeft (float v)
{
    preDelayLeft->delayTime = pingPong ? combLeft->delay.delayTime * 0.5f : v;
}

void qDelaySyncCS::setPreDelayRight (float v)
{
    preDelayRight->delayTime = pingPong ? 0.0f : v;
}

void qDelaySyncCS::setFrequencies (float v, qLP2p& lp, qHP2p& hp, qBP2p& bp)
{
    lp.frequency = noteToFrequency ((1.0f - v) * 127.0f);
    lp.updateCoefficients();
    const float n = v * 127.0f;
    hp.frequency = noteToFrequency (n);
    hp.updateCoefficients();
    bp.frequency = noteToFrequency (n);
    bp.updateCoefficients();
}

void qDelaySyncCS::setFilterFrequencyLeft (float v) { setFrequencies (v, *lowPassLeft, *highPassLeft, *bandPassLeft); }
void qDelaySyncCS::setFilterFrequencyRight (float v) { setFrequencies (v, *lowPassRight, *highPassRight, *bandPassRight); }
