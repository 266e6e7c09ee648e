/*
 * Binds qBiquad to its low-pass numerator, with a silent starting history.
 */
#pragma once

#include "qBiquad.h"

// Low-pass two-pole filter.
class qLP2p final : public qBiquad
{
public:
    explicit qLP2p (const std::atomic<float>& sampleRateToFollow)
        : qBiquad (sampleRateToFollow, Shape::lowPass, 0.0f)
    {
    }
};
