/*
 * Allocates the zeroed delay buffer, turning a failed calloc into std::bad_alloc.
 */
#include "qDelay.h"

#include <new>

qDelay::qDelay (const std::atomic<float>& sampleRateToFollow)
    : buffer (static_cast<float*> (std::calloc (capacity, sizeof (float))))
    , sampleRate (sampleRateToFollow)
{
    if (buffer == nullptr)
        throw std::bad_alloc();
}
