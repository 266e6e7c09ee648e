#pragma once

// The lane vocabulary of the engine's block path: four floats as one value, with the few
// operations the kernel needs, in SSE2 and in plain C++ (QV_ENGINE_SCALAR_LANES, or a machine
// without SSE2). For the block kernel alone (qDelaySyncCSBlock.cpp).

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && ! defined(QV_ENGINE_SCALAR_LANES)
#define QV_ENGINE_SSE2_LANES 1
#include <emmintrin.h>
#endif

// Left and right travel together as the two low lanes of one Lanes value. In a filter's history the
// two high lanes hold each side's older term, so that the two history products of a side share one
// multiply; two filters in a row share one value instead (PackedBiquads). Every lane operation is the
// scalar operation of the per-component code, with the same operands in the same order, so every
// output bit stays the same.
namespace qv::lanes
{
#if QV_ENGINE_SSE2_LANES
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
} // namespace qv::lanes
