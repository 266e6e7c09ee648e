#include "qDelaySyncCS.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// From the comb outputs to the pan both channels run the same operations, so they travel together
// in one Lanes value: (left, left', right, right'), where each side's primed lane is a partner that
// lets the two history terms of a filter share one multiply. Every lane operation is the scalar
// operation of the per-component code, with the same operands in the same order, so every output
// bit stays the same.
namespace
{
#if defined(__SSE2__)
struct Lanes
{
    __m128 v;
};

// Lanes (v[i], v[j], v[k], v[l]) of one value; pshufd leaves its source intact, so no copies.
template <int i, int j, int k, int l> inline __m128 permute (__m128 v) noexcept
{
    return _mm_castsi128_ps (_mm_shuffle_epi32 (_mm_castps_si128 (v), _MM_SHUFFLE (l, k, j, i)));
}

inline Lanes operator+ (Lanes a, Lanes b) noexcept
{
    return { _mm_add_ps (a.v, b.v) };
}

inline Lanes operator- (Lanes a, Lanes b) noexcept
{
    return { _mm_sub_ps (a.v, b.v) };
}

inline Lanes operator* (Lanes a, Lanes b) noexcept
{
    return { _mm_mul_ps (a.v, b.v) };
}

inline Lanes both (float x) noexcept
{
    return { _mm_set1_ps (x) };
}

inline Lanes lanes (float l, float r) noexcept
{
    return { _mm_movelh_ps (_mm_set1_ps (l), _mm_set1_ps (r)) };
}

// Each side's partner lane copied into both of its lanes.
inline Lanes partners (Lanes a) noexcept
{
    return { permute<1, 1, 3, 3> (a.v) };
}

// Per side: a where taken, b elsewhere.
inline Lanes pick (bool takeLeft, bool takeRight, Lanes a, Lanes b) noexcept
{
    if (takeLeft && takeRight)
        return a;
    if (takeLeft)
        return { _mm_shuffle_ps (a.v, b.v, _MM_SHUFFLE (3, 2, 1, 0)) };
    if (takeRight)
        return { _mm_shuffle_ps (b.v, a.v, _MM_SHUFFLE (3, 2, 1, 0)) };
    return b;
}

// Four consecutive floats of one filter.
using Quad = __m128;

// (l[i], l[j], r[i], r[j]).
template <int i, int j> inline Lanes take (Quad l, Quad r) noexcept
{
    return { _mm_shuffle_ps (l, r, _MM_SHUFFLE (j, i, j, i)) };
}

// A non-finite input would stay in the feedback loop and the filter histories for good: it counts
// as 0. Masked rather than branched, so odd input costs no mispredictions.
inline void readFrame (const float* frame, float& l, float& r) noexcept
{
    // Two loads: callers write the pair as two floats, and one wider load would miss store forwarding.
    const __m128 x = _mm_unpacklo_ps (_mm_load_ss (frame), _mm_load_ss (frame + 1));
    const __m128i exponent = _mm_set1_epi32 (0x7f800000);
    const __m128i nonFinite = _mm_cmpeq_epi32 (_mm_and_si128 (_mm_castps_si128 (x), exponent), exponent);
    const __m128 finite = _mm_andnot_ps (_mm_castsi128_ps (nonFinite), x);
    l = _mm_cvtss_f32 (finite);
    r = _mm_cvtss_f32 (permute<1, 1, 1, 1> (finite));
}

// frame = ((1 - panLeft) l + panRight r, panLeft l + (1 - panRight) r): the frame's two lanes take
// the same products and sums as the scalar expressions.
inline void writePanned (float* frame, Lanes y, float panLeft, float panRight) noexcept
{
    const __m128 pan = _mm_unpacklo_ps (_mm_set_ss (panLeft), _mm_set_ss (panRight));
    const __m128 fromLeft = _mm_unpacklo_ps (_mm_sub_ps (_mm_set1_ps (1.0f), pan), pan); // 1 - pL, pL, 1 - pR, pR
    const __m128 fromRight = permute<3, 2, 3, 2> (fromLeft); // pR, 1 - pR
    const __m128 l = permute<0, 0, 0, 0> (y.v);
    const __m128 r = permute<2, 2, 2, 2> (y.v);
    _mm_storel_pi (reinterpret_cast<__m64*> (frame), _mm_add_ps (_mm_mul_ps (fromLeft, l), _mm_mul_ps (fromRight, r)));
}
#else
struct Lanes
{
    float v[4];
};

template <typename Op> inline Lanes lanewise (Lanes a, Lanes b, Op op) noexcept
{
    return { { op (a.v[0], b.v[0]), op (a.v[1], b.v[1]), op (a.v[2], b.v[2]), op (a.v[3], b.v[3]) } };
}

inline Lanes operator+ (Lanes a, Lanes b) noexcept
{
    return lanewise (a, b, [] (float p, float q) { return p + q; });
}

inline Lanes operator- (Lanes a, Lanes b) noexcept
{
    return lanewise (a, b, [] (float p, float q) { return p - q; });
}

inline Lanes operator* (Lanes a, Lanes b) noexcept
{
    return lanewise (a, b, [] (float p, float q) { return p * q; });
}

inline Lanes both (float x) noexcept
{
    return { { x, x, x, x } };
}

inline Lanes lanes (float l, float r) noexcept
{
    return { { l, l, r, r } };
}

inline Lanes partners (Lanes a) noexcept
{
    return { { a.v[1], a.v[1], a.v[3], a.v[3] } };
}

inline Lanes pick (bool takeLeft, bool takeRight, Lanes a, Lanes b) noexcept
{
    const Lanes& l = takeLeft ? a : b;
    const Lanes& r = takeRight ? a : b;
    return { { l.v[0], l.v[1], r.v[2], r.v[3] } };
}

struct Quad
{
    float v[4];
};

template <int i, int j> inline Lanes take (Quad l, Quad r) noexcept
{
    return { { l.v[i], l.v[j], r.v[i], r.v[j] } };
}

// A non-finite input would stay in the feedback loop and the filter histories for good: it counts
// as 0. Masked rather than branched, so odd input costs no mispredictions.
inline float finiteOrZero (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    bits &= ((bits & 0x7f800000u) == 0x7f800000u) - 1u;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

inline void readFrame (const float* frame, float& l, float& r) noexcept
{
    l = finiteOrZero (frame[0]);
    r = finiteOrZero (frame[1]);
}

inline void writePanned (float* frame, Lanes y, float panLeft, float panRight) noexcept
{
    frame[0] = (1.0f - panLeft) * y.v[0] + panRight * y.v[2];
    frame[1] = panLeft * y.v[0] + (1.0f - panRight) * y.v[2];
}
#endif
} // namespace

// One filter shape, left and right, in one Lanes value.
struct qBiquadLanes
{
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
    // Each run of four is read, and the history written, with one 16-byte access per filter: the
    // history must go out in one piece, or the next frame's read would miss store forwarding.
#define QV_NEXT(first, second) (offsetof (qBiquad, second) == offsetof (qBiquad, first) + sizeof (float))
    static_assert (QV_NEXT (x1, x2) && QV_NEXT (x2, y1) && QV_NEXT (y1, y2), "x1, x2, y1, y2 in a row");
    static_assert (QV_NEXT (a1, a2) && QV_NEXT (a2, b0) && QV_NEXT (b0, b1) && QV_NEXT (b1, b2) && QV_NEXT (b2, g),
                   "a1, a2, b0, b1, b2, g in a row");
#undef QV_NEXT
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

    struct Quads
    {
        Quad history; // x1, x2, y1, y2
        Quad a; // a1, a2, b0, b1
        Quad b; // b0, b1, b2, g
    };

    static Quads quads (const qBiquad& f) noexcept
    {
#if defined(__SSE2__)
        return { _mm_loadu_ps (&f.x1), _mm_loadu_ps (&f.a1), _mm_loadu_ps (&f.b0) };
#else
        return { { { f.x1, f.x2, f.y1, f.y2 } }, { { f.a1, f.a2, f.b0, f.b1 } }, { { f.b0, f.b1, f.b2, f.g } } };
#endif
    }

    // Each flagged side's history from the first lanes of the four values.
    static void storeHistory (qBiquad& fl, qBiquad& fr, bool toLeft, bool toRight, Lanes x1, Lanes x2, Lanes y1,
                              Lanes y2) noexcept
    {
#if defined(__SSE2__)
        if (toLeft)
            _mm_storeu_ps (&fl.x1, _mm_movelh_ps (_mm_unpacklo_ps (x1.v, x2.v), _mm_unpacklo_ps (y1.v, y2.v)));
        if (toRight)
            _mm_storeu_ps (&fr.x1, _mm_movelh_ps (_mm_unpackhi_ps (x1.v, x2.v), _mm_unpackhi_ps (y1.v, y2.v)));
#else
        const auto store = [&] (qBiquad& f, int lane)
        {
            f.x1 = x1.v[lane];
            f.x2 = x2.v[lane];
            f.y1 = y1.v[lane];
            f.y2 = y2.v[lane];
        };
        if (toLeft)
            store (fl, 0);
        if (toRight)
            store (fr, 2);
#endif
    }

    // qBiquad::processSample on each side whose flag is set; the other side passes x and keeps its state.
    static Lanes run (Lanes x, qBiquad& fl, qBiquad& fr, bool onLeft, bool onRight) noexcept
    {
        // A bypassed filter acts exactly like one that is switched out.
        onLeft = onLeft & ! fl.bypass;
        onRight = onRight & ! fr.bypass;
        if (! (onLeft || onRight))
            return x;

        const Quads l = quads (fl), r = quads (fr);
        const Lanes x12 = take<0, 1> (l.history, r.history);
        const Lanes y12 = take<2, 3> (l.history, r.history);
        const Lanes a12 = take<0, 1> (l.a, r.a);
        const Lanes b0 = take<2, 2> (l.a, r.a);
        const Lanes b12 = take<1, 2> (l.b, r.b);
        const Lanes g = take<3, 3> (l.b, r.b);

        // b1 x1 g + b0 x g + b2 x2 g - a1 y1 g - a2 y2 g, the history products two at a time.
        const Lanes bx = b12 * x12 * g;
        const Lanes ay = a12 * y12 * g;
        const Lanes y = bx + b0 * x * g + partners (bx) - ay - partners (ay);

        const Lanes offset = both (1e-13f);
        storeHistory (fl, fr, onLeft, onRight, x + offset, x12, y + offset, y12);
        return pick (onLeft, onRight, y, x);
    }
};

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

    float l, r;
    readFrame (frame, l, r);
    l = combLeft->processSample (preDelayLeft->processSample (l));
    r = combRight->processSample (preDelayRight->processSample (r));

    // A switched-off section skips all three filters, as if their own switches were off.
    const bool onL = filterOnLeft, onR = filterOnRight;
    Lanes y = lanes (l, r);
    y = qBiquadLanes::run (y, *lowPassLeft, *lowPassRight, onL & filterLPLeft, onR & filterLPRight);
    y = qBiquadLanes::run (y, *highPassLeft, *highPassRight, onL & filterHPLeft, onR & filterHPRight);
    y = qBiquadLanes::run (y, *bandPassLeft, *bandPassRight, onL & filterBPLeft, onR & filterBPRight);

    writePanned (frame, y, panLeft, panRight);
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

void qDelaySyncCS::setDelayLeft (float v)
{
    combLeft->delay.delayTime = delaySeconds (v);
}
void qDelaySyncCS::setDelayRight (float v)
{
    combRight->delay.delayTime = delaySeconds (v);
}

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

void qDelaySyncCS::setFilterFrequencyLeft (float v)
{
    setFrequencies (v, *lowPassLeft, *highPassLeft, *bandPassLeft);
}
void qDelaySyncCS::setFilterFrequencyRight (float v)
{
    setFrequencies (v, *lowPassRight, *highPassRight, *bandPassRight);
}
