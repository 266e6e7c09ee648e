/*
 * Binds qBiquad to its high-pass numerator; its history starts at 1e-13, not zero.
 */
#pragma once

#include "qBiquad.h"

// High-pass two-pole filter.
class qHP2p final : public qBiquad
{
public:
    explicit qHP2p (const std::atomic<float>& sampleRateToFollow)
        : qBiquad (sampleRateToFollow, Shape::highPass, 1e-13f)
    {
    }
};
