/*
 * Binds qBiquad to its band-pass numerator, with a silent starting history.
 */
#pragma once

#include "qBiquad.h"

// Band-pass two-pole filter.
class qBP2p final : public qBiquad
{
public:
    explicit qBP2p (const std::atomic<float>& sampleRateToFollow)
        : qBiquad (sampleRateToFollow, Shape::bandPass, 0.0f)
    {
    }
};
