#pragma once

#include <cstdint>

// The seed of a randomized check: QV_TEST_SEED when it is set, a fixed number otherwise, so that
// every run repeats the last. Printed with the running test's name, so that a failure can be
// replayed by setting it.
std::uint64_t testSeed();
