#include "qDelaySyncCS.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Left and right travel together as the two low lanes of one Lanes value. In a filter's history the
// two high lanes hold each side's older term, so that the two history products of a side share one
// multiply; two filters in a row share one value instead (PackedBiquads). Every lane operation is the
// scalar operation of the per-component code, with the same operands in the same order, so every
// output bit stays the same.
namespace
{
#if defined(__SSE2__)
struct Lanes
{
    __m128 v;
};

struct Mask
{
    __m128 v;
};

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

inline Lanes quad (float a, float b, float c, float d) noexcept
{
    return { _mm_setr_ps (a, b, c, d) };
}

// (a2, a3, a2, a3).
inline Lanes high (Lanes a) noexcept
{
    return { _mm_movehl_ps (a.v, a.v) };
}

// (low0, low1, high0, high1).
inline Lanes lowsOf (Lanes low, Lanes high) noexcept
{
    return { _mm_movelh_ps (low.v, high.v) };
}

// (a2, a3, b2, b3).
inline Lanes highsOf (Lanes a, Lanes b) noexcept
{
    return { _mm_movehl_ps (b.v, a.v) };
}

// (a2, a3, b0, b1).
inline Lanes middle (Lanes a, Lanes b) noexcept
{
    return { _mm_shuffle_ps (a.v, b.v, _MM_SHUFFLE (1, 0, 3, 2)) };
}

// (a0, b0, a1, b1) and (a2, b2, a3, b3).
inline Lanes interleaveLow (Lanes a, Lanes b) noexcept
{
    return { _mm_unpacklo_ps (a.v, b.v) };
}

inline Lanes interleaveHigh (Lanes a, Lanes b) noexcept
{
    return { _mm_unpackhi_ps (a.v, b.v) };
}

// (a0, a2, b0, b2) and (a1, a3, b1, b3).
inline Lanes evens (Lanes a, Lanes b) noexcept
{
    return { _mm_shuffle_ps (a.v, b.v, _MM_SHUFFLE (2, 0, 2, 0)) };
}

inline Lanes odds (Lanes a, Lanes b) noexcept
{
    return { _mm_shuffle_ps (a.v, b.v, _MM_SHUFFLE (3, 1, 3, 1)) };
}

// Four consecutive floats.
inline Lanes quadAt (const float* p) noexcept
{
    return { _mm_loadu_ps (p) };
}

inline void storeQuad (float* p, Lanes a) noexcept
{
    _mm_storeu_ps (p, a.v);
}

// Lane i in all four; pshufd leaves its source intact, so no copies.
template <int i> inline Lanes spread (Lanes a) noexcept
{
    return { _mm_castsi128_ps (_mm_shuffle_epi32 (_mm_castps_si128 (a.v), _MM_SHUFFLE (i, i, i, i))) };
}

// All ones in the flagged lanes.
inline Mask mask (bool a, bool b, bool c, bool d) noexcept
{
    return { _mm_castsi128_ps (_mm_setr_epi32 (-int (a), -int (b), -int (c), -int (d))) };
}

// a in the lanes of m, zero elsewhere.
inline Lanes keep (Mask m, Lanes a) noexcept
{
    return { _mm_and_ps (m.v, a.v) };
}

// The lanes of a that are finite: x - x is 0 for those, and not a number for infinities and NaN.
inline Mask finite (Lanes a) noexcept
{
    const __m128 d = _mm_sub_ps (a.v, a.v);
    return { _mm_cmpeq_ps (d, d) };
}

// a in the lanes of m, b elsewhere.
inline Lanes select (Mask m, Lanes a, Lanes b) noexcept
{
    return { _mm_or_ps (_mm_and_ps (m.v, a.v), _mm_andnot_ps (m.v, b.v)) };
}

// (*left, *right, 0, 0).
inline Lanes load (const float* left, const float* right) noexcept
{
    return { _mm_unpacklo_ps (_mm_load_ss (left), _mm_load_ss (right)) };
}

inline void store (float* left, float* right, Lanes a) noexcept
{
    _mm_store_ss (left, a.v);
    _mm_store_ss (right, spread<1> (a).v);
}

#else
struct Lanes
{
    float v[4];
};

struct Mask
{
    bool v[4];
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

inline Lanes quad (float a, float b, float c, float d) noexcept
{
    return { { a, b, c, d } };
}

inline Lanes high (Lanes a) noexcept
{
    return { { a.v[2], a.v[3], a.v[2], a.v[3] } };
}

inline Lanes lowsOf (Lanes low, Lanes high) noexcept
{
    return { { low.v[0], low.v[1], high.v[0], high.v[1] } };
}

inline Lanes highsOf (Lanes a, Lanes b) noexcept
{
    return { { a.v[2], a.v[3], b.v[2], b.v[3] } };
}

inline Lanes middle (Lanes a, Lanes b) noexcept
{
    return { { a.v[2], a.v[3], b.v[0], b.v[1] } };
}

inline Lanes interleaveLow (Lanes a, Lanes b) noexcept
{
    return { { a.v[0], b.v[0], a.v[1], b.v[1] } };
}

inline Lanes interleaveHigh (Lanes a, Lanes b) noexcept
{
    return { { a.v[2], b.v[2], a.v[3], b.v[3] } };
}

inline Lanes evens (Lanes a, Lanes b) noexcept
{
    return { { a.v[0], a.v[2], b.v[0], b.v[2] } };
}

inline Lanes odds (Lanes a, Lanes b) noexcept
{
    return { { a.v[1], a.v[3], b.v[1], b.v[3] } };
}

inline Lanes quadAt (const float* p) noexcept
{
    return { { p[0], p[1], p[2], p[3] } };
}

inline void storeQuad (float* p, Lanes a) noexcept
{
    for (int i = 0; i < 4; ++i)
        p[i] = a.v[i];
}

inline Lanes select (Mask m, Lanes a, Lanes b) noexcept
{
    return { { m.v[0] ? a.v[0] : b.v[0], m.v[1] ? a.v[1] : b.v[1], m.v[2] ? a.v[2] : b.v[2],
               m.v[3] ? a.v[3] : b.v[3] } };
}

inline Mask mask (bool a, bool b, bool c, bool d) noexcept
{
    return { { a, b, c, d } };
}

inline Lanes keep (Mask m, Lanes a) noexcept
{
    return select (m, a, both (0.0f));
}

inline Mask finite (Lanes a) noexcept
{
    return { { std::isfinite (a.v[0]), std::isfinite (a.v[1]), std::isfinite (a.v[2]), std::isfinite (a.v[3]) } };
}

inline Lanes load (const float* left, const float* right) noexcept
{
    return { { *left, *right, 0.0f, 0.0f } };
}

inline void store (float* left, float* right, Lanes a) noexcept
{
    *left = a.v[0];
    *right = a.v[1];
}
#endif

// a, or zeros when any of its four lanes is not finite.
inline Lanes keepIfAllFinite (Lanes a) noexcept
{
    float v[4];
    storeQuad (v, a);
    for (const float x : v)
        if (! std::isfinite (x))
            return both (0.0f);
    return a;
}

// The pan matrix: ((1 - panLeft) l + panRight r, panLeft l + (1 - panRight) r), with shares
// holding (1 - panLeft, panLeft, panRight, 1 - panRight).
inline void storePanned (float* left, float* right, Lanes y, Lanes shares) noexcept
{
    const Lanes products = shares * interleaveLow (y, y);
    const Lanes wet = products + high (products);
    store (left, right, keep (finite (wet), wet));
}

struct Sides
{
    bool left, right;
};
} // namespace

// One delay line over a call. Nothing else runs on the audio thread meanwhile to write delayTime or
// the sample rate, so the delay holds and the read index moves in step with the write index.
struct qDelayCursor
{
    explicit qDelayCursor (qDelay& line) noexcept
        : buffer (line.buffer.get())
        , delay (line.currentDelay())
        , write (line.writePosition + 1 >= qDelay::capacity ? 0 : line.writePosition + 1)
        , read (write - delay < 0 ? write - delay + qDelay::capacity : write - delay)
    {
    }

    // Frames before either index wraps.
    int room() const noexcept { return qDelay::capacity - std::max (write, read); }

    float* writeAt() const noexcept { return buffer + write; }
    const float* readAt() const noexcept { return buffer + read; }

    void advance (int frames) noexcept
    {
        write = write + frames == qDelay::capacity ? 0 : write + frames;
        read = read + frames == qDelay::capacity ? 0 : read + frames;
    }

    // The indices of the last frame, as processSample leaves them.
    void finish (qDelay& line) const noexcept
    {
        line.writePosition = (write == 0 ? qDelay::capacity : write) - 1;
        line.delaySamples = delay;
        line.readPosition = (read == 0 ? qDelay::capacity : read) - 1;
    }

    float* buffer;
    int delay;
    int write; // next frame's indices
    int read;
};

// One filter shape, left and right: x and y hold (left 1, right 1, left 2, right 2) of the input
// and output histories, the coefficients likewise in pairs.
struct qBiquadLanes
{
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
    // Each run of four is read, and the history written, with one 16-byte access per filter: the
    // history must go out in one piece, or a read right after it would miss store forwarding.
#define QV_NEXT(first, second) (offsetof (qBiquad, second) == offsetof (qBiquad, first) + sizeof (float))
    static_assert (QV_NEXT (x1, x2) && QV_NEXT (x2, y1) && QV_NEXT (y1, y2), "x1, x2, y1, y2 in a row");
    static_assert (QV_NEXT (a1, a2) && QV_NEXT (a2, b0) && QV_NEXT (b0, b1) && QV_NEXT (b1, b2) && QV_NEXT (b2, g),
                   "a1, a2, b0, b1, b2, g in a row");
#undef QV_NEXT
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

    struct Coefficients
    {
        Coefficients() = default;

        Coefficients (const qBiquad& l, const qBiquad& r, Sides s) noexcept
            : on (s)
            , running (mask (s.left, s.right, s.left, s.right))
        {
            // a1 a2 b0 b1 and b0 b1 b2 g of each side. A side that does not run computes with
            // zeros, so that its lanes stay quiet.
            const Lanes fromA1 = interleaveLow (quadAt (&l.a1), quadAt (&r.a1));
            const Lanes fromB0 = interleaveLow (quadAt (&l.b0), quadAt (&r.b0));
            const Lanes fromB2 = interleaveHigh (quadAt (&l.b0), quadAt (&r.b0));
            a = keep (running, fromA1);
            b0 = keep (running, fromB0);
            b = keep (running, middle (fromB0, fromB2));
            g = keep (running, high (fromB2));
        }

        Sides on;
        Mask running;
        Lanes a, b, b0, g;
    };

    qBiquadLanes (const qBiquad& l, const qBiquad& r) noexcept
    {
        const Lanes historyLeft = quadAt (&l.x1), historyRight = quadAt (&r.x1);
        x = interleaveLow (historyLeft, historyRight);
        y = interleaveHigh (historyLeft, historyRight);
    }

    qBiquadLanes (Lanes inputs, Lanes outputs) noexcept
        : x (inputs)
        , y (outputs)
    {
    }

    // qBiquad::processSample per side; with oneSided, a side that does not run passes its input.
    template <bool oneSided> Lanes process (const Coefficients& c, Lanes in) noexcept
    {
        // b1 x1 g + b0 x g + b2 x2 g - a1 y1 g - a2 y2 g, the history products two at a time.
        const Lanes bx = c.b * x * c.g;
        const Lanes ay = c.a * y * c.g;
        const Lanes out = bx + c.b0 * in * c.g + high (bx) - ay - high (ay);

        const Lanes offset = both (1e-13f);
        x = lowsOf (in + offset, x);
        y = lowsOf (out + offset, y);
        // A history that is not finite restarts in finish, and the wet output is masked where it
        // leaves the engine: masking here would lengthen the recursion of every frame.
        if constexpr (oneSided)
            return select (c.running, out, in);
        return out;
    }

    // As qBiquad::processSample does at once, a history that is not finite starts again from
    // silence, here at the end of the call.
    void finish (qBiquad& l, qBiquad& r, Sides on) const noexcept
    {
        if (on.left)
            storeQuad (&l.x1, keepIfAllFinite (evens (x, y)));
        if (on.right)
            storeQuad (&r.x1, keepIfAllFinite (odds (x, y)));
    }

    Lanes x, y;
};

namespace
{
// Two filter shapes that run one after the other, in one Lanes value: the first shape's left and
// right in the low lanes, the second's in the high lanes, a frame behind, as it takes the first's
// output of the frame before. The five products and the sums then serve both at once.
struct PackedBiquads
{
    struct Coefficients
    {
        Coefficients() = default;

        Coefficients (const qBiquadLanes::Coefficients& first, const qBiquadLanes::Coefficients& second) noexcept
            : running (mask (first.on.left, first.on.right, second.on.left, second.on.right))
            , b0 (lowsOf (first.b0, second.b0))
            , b1 (lowsOf (first.b, second.b))
            , b2 (highsOf (first.b, second.b))
            , a1 (lowsOf (first.a, second.a))
            , a2 (highsOf (first.a, second.a))
            , g (lowsOf (first.g, second.g))
        {
        }

        Mask running;
        Lanes b0, b1, b2, a1, a2, g;
    };

    PackedBiquads (const qBiquadLanes& first, const qBiquadLanes& second) noexcept
        : x1 (lowsOf (first.x, second.x))
        , x2 (highsOf (first.x, second.x))
        , y1 (lowsOf (first.y, second.y))
        , y2 (highsOf (first.y, second.y))
    {
    }

    qBiquadLanes first() const noexcept { return { lowsOf (x1, x2), lowsOf (y1, y2) }; }
    qBiquadLanes second() const noexcept { return { highsOf (x1, x2), highsOf (y1, y2) }; }

    // qBiquad::processSample in every lane; with oneSided, a side that does not run passes its input.
    template <bool oneSided> Lanes process (const Coefficients& c, Lanes in) noexcept
    {
        const Lanes out = c.b1 * x1 * c.g + c.b0 * in * c.g + c.b2 * x2 * c.g - c.a1 * y1 * c.g - c.a2 * y2 * c.g;

        const Lanes offset = both (1e-13f);
        x2 = x1;
        x1 = in + offset;
        y2 = y1;
        y1 = out + offset;
        // As in qBiquadLanes::process, a history that is not finite restarts at the end of the call.
        if constexpr (oneSided)
            return select (c.running, out, in);
        return out;
    }

    // The same in the given lanes only: the others keep their histories.
    template <bool oneSided> Lanes processOnly (Mask lanes, const Coefficients& c, Lanes in) noexcept
    {
        const PackedBiquads before = *this;
        const Lanes out = process<oneSided> (c, in);
        x1 = select (lanes, x1, before.x1);
        x2 = select (lanes, x2, before.x2);
        y1 = select (lanes, y1, before.y1);
        y2 = select (lanes, y2, before.y2);
        return out;
    }

    Lanes x1, x2, y1, y2;
};

// A filter that runs in a block: the shape's two filters and their coefficients.
struct Stage
{
    qBiquad* left;
    qBiquad* right;
    qBiquadLanes::Coefficients coefficients;
};

// What the switches, the delays and the coefficients decide for a whole block. The frame loop reads
// the coefficients from here rather than holding them in registers: with three filters the sixteen
// vector registers cannot hold them next to the histories and the comb's feedback, which are what
// each frame waits for.
struct BlockSetup
{
    explicit BlockSetup (qDelaySyncCS& e) noexcept
        : preLeft (*e.preDelayLeft)
        , preRight (*e.preDelayRight)
        , combLeft (e.combLeft->delay)
        , combRight (e.combRight->delay)
    {
        // A switched-off section skips all three filters, as if their own switches were off; a
        // bypassed filter acts exactly like one that is switched out.
        const auto add = [&] (qBiquad& l, qBiquad& r, bool switchLeft, bool switchRight)
        {
            const Sides on { e.filterOnLeft && switchLeft && ! l.bypass, e.filterOnRight && switchRight && ! r.bypass };
            if (! (on.left || on.right))
                return;
            stages[static_cast<std::size_t> (filters++)] = { &l, &r, { l, r, on } };
            oneSided = oneSided || on.left != on.right;
        };
        add (*e.lowPassLeft, *e.lowPassRight, e.filterLPLeft, e.filterLPRight);
        add (*e.highPassLeft, *e.highPassRight, e.filterHPLeft, e.filterHPRight);
        add (*e.bandPassLeft, *e.bandPassRight, e.filterBPLeft, e.filterBPRight);
        if (filters >= 2)
            packed = { stages[0].coefficients, stages[1].coefficients };
    }

    qDelayCursor preLeft, preRight, combLeft, combRight;
    std::array<Stage, 3> stages {}; // the running ones, in order
    int filters = 0;
    bool oneSided = false; // some filter runs on one side only
    PackedBiquads::Coefficients packed; // the first two stages, when two or more run
};

// The running filters of a block. With two or three, the first two are packed and the output lags
// a frame behind the input: prime takes a call's first frame, step each further one, flush ends the call.
template <int count, bool oneSided> class FilterChain
{
public:
    static constexpr bool lags = count >= 2;

    explicit FilterChain (const BlockSetup& s) noexcept
        : setup (s)
        , single (load (count == 1 ? 0 : 2))
        , pair (load (0), load (1))
    {
    }

    void prime (Lanes in) noexcept { pending = pair.processOnly<oneSided> (lowLanes, setup.packed, in); }

    Lanes step (Lanes in) noexcept
    {
        if constexpr (count == 0)
            return in;
        else if constexpr (count == 1)
            return single.process<oneSided> (setup.stages[0].coefficients, in);
        else
        {
            pending = pair.process<oneSided> (setup.packed, lowsOf (in, pending));
            return last (high (pending));
        }
    }

    Lanes flush() noexcept
    {
        return last (high (pair.processOnly<oneSided> (highLanes, setup.packed, lowsOf (pending, pending))));
    }

    void finish() const noexcept
    {
        const auto writeBack = [this] (const qBiquadLanes& f, int stage)
        {
            const Stage& s = setup.stages[static_cast<std::size_t> (stage)];
            f.finish (*s.left, *s.right, s.coefficients.on);
        };
        if constexpr (count == 1 || count == 3)
            writeBack (single, count - 1);
        if constexpr (lags)
        {
            writeBack (pair.first(), 0);
            writeBack (pair.second(), 1);
        }
    }

private:
    qBiquadLanes load (int stage) const noexcept
    {
        const Stage& s = setup.stages[static_cast<std::size_t> (stage)];
        return count > stage ? qBiquadLanes (*s.left, *s.right) : qBiquadLanes (both (0.0f), both (0.0f));
    }

    // The third filter, after the pair.
    Lanes last (Lanes in) noexcept
    {
        if constexpr (count == 3)
            return single.process<oneSided> (setup.stages[2].coefficients, in);
        return in;
    }

    const Mask lowLanes = mask (true, true, false, false);
    const Mask highLanes = mask (false, false, true, true);
    const BlockSetup& setup;
    qBiquadLanes single;
    PackedBiquads pair;
    Lanes pending {}; // the first filter's output of the last frame, in the low lanes
};

// Variant bits: 1, both combs without delay, so that their output is their input rather than a
// round trip through memory; 2 and 4, how many filters run; 8, one of them runs on one side only.
constexpr unsigned combThroughBit = 1, filterCountShift = 1, oneSidedBit = 8, numVariants = 16;

template <unsigned variant>
void runBlock (qDelaySyncCS& e, const BlockSetup& setup, float* left, float* right, int numFrames) noexcept
{
    constexpr bool combThrough = (variant & combThroughBit) != 0;
    using Filters = FilterChain<(variant >> filterCountShift) & 3, (variant & oneSidedBit) != 0>;
    constexpr int lag = Filters::lags ? 1 : 0;

    qDelayCursor preLeft = setup.preLeft, preRight = setup.preRight;
    qDelayCursor combLeft = setup.combLeft, combRight = setup.combRight;
    Lanes memory = load (&e.combLeft->feedbackMemory, &e.combRight->feedbackMemory);
    const Lanes feedback = load (&e.combLeft->feedback, &e.combRight->feedback);
    Filters filters (setup);
    const Lanes shares = quad (1.0f - e.panLeft, e.panLeft, e.panRight, 1.0f - e.panRight);

    // In runs that end where an index wraps, so that the frame loop itself never checks.
    for (int done = 0; done < numFrames;)
    {
        const int frames =
            std::min ({ numFrames - done, preLeft.room(), preRight.room(), combLeft.room(), combRight.room() });
        float* const l = left + done;
        float* const r = right + done;
        float* const preInLeft = preLeft.writeAt();
        float* const preInRight = preRight.writeAt();
        float* const combInLeft = combLeft.writeAt();
        float* const combInRight = combRight.writeAt();
        const float* const combOutLeft = combLeft.readAt();
        const float* const combOutRight = combRight.readAt();

        // A line without delay returns the sample just written: that comes from the block instead,
        // so that the frame does not wait for the store to come back.
        const float* const preOutLeft = preLeft.delay == 0 ? l : preLeft.readAt();
        const float* const preOutRight = preRight.delay == 0 ? r : preRight.readAt();

        // Pre-delay and comb of frame i: the comb's output.
        const auto delays = [&] (int i)
        {
            preInLeft[i] = l[i];
            preInRight[i] = r[i];
            // As in qComb::processSample, what is not finite enters the line as silence; the feedback
            // memory itself restarts at the end of the call.
            const Lanes in = load (preOutLeft + i, preOutRight + i) + memory;
            store (combInLeft + i, combInRight + i, keep (finite (in), in));

            Lanes y = in;
            if constexpr (! combThrough)
                y = load (combOutLeft + i, combOutRight + i);
            memory = y * feedback + both (1e-13f);
            return y;
        };

        // With the filters a frame behind, frame i's output is that of frame i - 1.
        int i = 0;
        if constexpr (Filters::lags)
        {
            if (done == 0)
                filters.prime (delays (i++));
        }
        for (; i < frames; ++i)
            storePanned (l + i - lag, r + i - lag, filters.step (delays (i)), shares);

        done += frames;
        for (qDelayCursor* c : { &preLeft, &preRight, &combLeft, &combRight })
            c->advance (frames);
    }
    if constexpr (Filters::lags)
        storePanned (left + numFrames - 1, right + numFrames - 1, filters.flush(), shares);

    preLeft.finish (*e.preDelayLeft);
    preRight.finish (*e.preDelayRight);
    combLeft.finish (e.combLeft->delay);
    combRight.finish (e.combRight->delay);
    store (&e.combLeft->feedbackMemory, &e.combRight->feedbackMemory, keep (finite (memory), memory));
    filters.finish();
}

using BlockRunner = void (*) (qDelaySyncCS&, const BlockSetup&, float*, float*, int) noexcept;

// Without a filter running, no filter runs on one side only: those variants take the plain ones.
constexpr unsigned reachable (unsigned variant) noexcept
{
    return (variant >> filterCountShift & 3) != 0 ? variant : variant & combThroughBit;
}

template <unsigned... variant>
constexpr std::array<BlockRunner, sizeof...(variant)> makeRunners (std::integer_sequence<unsigned, variant...>) noexcept
{
    return { { &runBlock<reachable (variant)>... } };
}

constexpr auto blockRunners = makeRunners (std::make_integer_sequence<unsigned, numVariants>());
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
    processBlock (frame, frame + 1, 1);
    return frame;
}

void qDelaySyncCS::processBlock (float* left, float* right, int numFrames)
{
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

    if (preDelayLeft->bypass || preDelayRight->bypass || combLeft->bypass || combRight->bypass || combLeft->delay.bypass
        || combRight->delay.bypass)
    {
        processComponentwise (left, right, numFrames);
        return;
    }

    const BlockSetup setup (*this);
    const unsigned variant = (setup.combLeft.delay == 0 && setup.combRight.delay == 0 ? combThroughBit : 0u)
        | unsigned (setup.filters) << filterCountShift | (setup.oneSided ? oneSidedBit : 0u);
    blockRunners[variant](*this, setup, left, right, numFrames);
}

void qDelaySyncCS::processComponentwise (float* left, float* right, int numFrames)
{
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

    for (int i = 0; i < numFrames; ++i)
    {
        const float l = side (left[i], *preDelayLeft, *combLeft, filterOnLeft, filterLPLeft, *lowPassLeft, filterHPLeft,
                              *highPassLeft, filterBPLeft, *bandPassLeft);
        const float r = side (right[i], *preDelayRight, *combRight, filterOnRight, filterLPRight, *lowPassRight,
                              filterHPRight, *highPassRight, filterBPRight, *bandPassRight);
        left[i] = (1.0f - panLeft) * l + panRight * r;
        right[i] = panLeft * l + (1.0f - panRight) * r;
    }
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

void qDelaySyncCS::setFilters (float v, float resonance, NoteFrequencies& notes, qLP2p& lp, qHP2p& hp, qBP2p& bp)
{
    std::uint32_t bits;
    std::memcpy (&bits, &v, sizeof bits);
    if (! notes.known || bits != notes.value)
    {
        notes = { bits, true, noteToFrequency ((1.0f - v) * 127.0f), noteToFrequency (v * 127.0f) };
    }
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
