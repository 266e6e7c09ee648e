#pragma once

// Counts heap allocations, on every thread, between startCounting() and stopCounting(): the
// executable that links AllocationCounter.cpp has its allocation functions replaced, so it
// must be an executable of its own.
namespace AllocationCounter
{
void startCounting() noexcept;

// The allocations since startCounting().
int stopCounting() noexcept;

// Whether the replaced functions see an allocation made here; without them nothing is counted.
bool isInPlace();
} // namespace AllocationCounter
