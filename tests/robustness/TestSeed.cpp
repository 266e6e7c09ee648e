/*
 * Chooses the seed of a randomized test and prints it with the running test's name before
 * returning it.
 */
#include "TestSeed.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

std::uint64_t testSeed()
{
    std::uint64_t seed = 20261213;
    if (const char* text = std::getenv ("QV_TEST_SEED"))
        seed = std::strtoull (text, nullptr, 0);

    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::printf ("[   SEED   ] %s.%s: QV_TEST_SEED=%llu\n", test != nullptr ? test->test_suite_name() : "?",
                 test != nullptr ? test->name() : "?", static_cast<unsigned long long> (seed));
    std::fflush (stdout);
    return seed;
}
