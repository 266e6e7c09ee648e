#pragma once

#include "qDelay.h"

// Feedback delay: y[n] = x[n - d] + feedback × y[n - d - 1]; the output carries no direct path.
class qComb final : public qEffect
{
public:
    explicit qComb (const std::atomic<float>& sampleRateToFollow)
        : delay (sampleRateToFollow)
    {
    }

    float processSample (float x) override
    {
        if (bypass)
            return x;

        // What enters the line circulates for good: a value that is not finite (an overflow, a
        // feedback gain that is not a number) enters as silence, or no later setting could end it.
        const float y = delay.processSample (finiteOrZero (x + feedbackMemory));
        feedbackMemory = y * feedback + 1e-13f;
        return y;
    }

    float feedback = 0.0f;
    qDelay delay;
    float feedbackMemory = 0.0f;
};
