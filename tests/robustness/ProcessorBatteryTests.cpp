// The battery on the processor itself, where the heap allocations of the audio callback can be
// counted too.
#include "ProcessorDriver.h"
#include "RobustnessBattery.h"
#include "TestSeed.h"

#include "tests/common/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{
MakeDriver makeProcessor()
{
    return [] { return std::make_unique<ProcessorDriver>(); };
}
} // namespace

TEST (ProcessorBattery, RatesAndBlockSizes)
{
    ASSERT_TRUE (AllocationCounter::isInPlace());
    checkRatesAndBlockSizes (makeProcessor(), testSeed());
}

TEST (ProcessorBattery, RandomAutomation)
{
    checkRandomAutomation (makeProcessor(), testSeed(), 4);
}

TEST (ProcessorBattery, NonFiniteSamplesActAsSilence)
{
    checkNonFiniteSamplesActAsSilence (makeProcessor(), testSeed());
}

TEST (ProcessorBattery, HugeSamplesLeaveNoTrace)
{
    checkHugeSamplesLeaveNoTrace (makeProcessor(), testSeed());
}

TEST (ProcessorBattery, HostileValuesLeaveNoTrace)
{
    checkHostileValuesLeaveNoTrace (makeProcessor(), testSeed());
}
