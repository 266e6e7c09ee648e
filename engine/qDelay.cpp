#include "qDelay.h"

#include <new>

qDelay::qDelay (const std::atomic<float>& sampleRateToFollow)
    : buffer (static_cast<float*> (std::calloc (capacity, sizeof (float)))),
      sampleRate (sampleRateToFollow)
{
    if (buffer == nullptr)
        throw std::bad_alloc();
}

int qDelay::samplesForTime (float rate, float seconds) noexcept
{
    const float product = rate * seconds;

    // Negative, NaN, infinite and int-overflowing products all mean "no delay".
    const int d = (product >= 0.0f && product < 2147483648.0f) ? static_cast<int> (product) : 0;
    return d >= capacity - 1 ? capacity - 1 : d;
}

float qDelay::processSample (float x)
{
    if (bypass)
        return x;

    int w = writePosition + 1;
    if (w >= capacity)
        w = 0;
    writePosition = w;

    const int d = samplesForTime (sampleRate.load (std::memory_order_relaxed), delayTime);
    delaySamples = d;

    int r = w - d;
    if (r < 0)
        r += capacity;
    readPosition = r;

    buffer[w] = x;
    return buffer[r];
}
