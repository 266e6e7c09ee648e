// The battery on the built VST 2.4 plug-in, driven through its C interface; this executable counts
// the heap allocations of the whole plug-in, the framework's client included, while it processes.
//
//   vst2_robustness_test --vst2 PLUGIN.so [gtest options]
#include "AudioChecks.h"
#include "RobustnessBattery.h"
#include "TestSeed.h"
#include "Vst2Driver.h"

#include "tests/common/AllocationCounter.h"

#include <cstring>
#include <iostream>
#include <random>

namespace
{
const char* library = nullptr;

MakeDriver makeVst2()
{
    return [] { return std::make_unique<Vst2Driver> (library); };
}

} // namespace

TEST (Vst2Battery, RatesAndBlockSizes)
{
    // The counter must see the plug-in's own allocations, or its hook is not in place for it.
    {
        Vst2Driver driver (library);
        AllocationCounter::startCounting();
        const auto bank = driver.chunk (false);
        ASSERT_GT (AllocationCounter::stopCounting(), 0) << "writing a bank of " << bank.getSize() << " bytes";
    }
    checkRatesAndBlockSizes (makeVst2(), testSeed());
}

TEST (Vst2Battery, RandomAutomation)
{
    checkRandomAutomation (makeVst2(), testSeed(), 1);
}

TEST (Vst2Battery, NonFiniteSamplesActAsSilence)
{
    checkNonFiniteSamplesActAsSilence (makeVst2(), testSeed());
}

TEST (Vst2Battery, HugeSamplesLeaveNoTrace)
{
    checkHugeSamplesLeaveNoTrace (makeVst2(), testSeed());
}

TEST (Vst2Battery, HostileValuesLeaveNoTrace)
{
    checkHostileValuesLeaveNoTrace (makeVst2(), testSeed());
}

// A VST 2.4 host hands over any float: every one comes back exactly from both chunks, and a chunk
// taken after the restore is the chunk restored.
TEST (Vst2State, EveryParameterComesBackFromBothChunks)
{
    std::mt19937_64 random (testSeed());
    Vst2Driver driver (library);
    int restores = 0;
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const float saved = randomFiniteValue (random);
        driver.setValue (i, saved);
        for (const bool program : { false, true })
        {
            SCOPED_TRACE (testing::Message() << ParameterTable::entries[size_t (i)].name << " = " << saved
                                             << " from the " << (program ? "program" : "bank") << " chunk");
            const auto chunk = driver.chunk (program);
            driver.setValue (i, saved == 0.5f ? 0.25f : 0.5f);
            driver.setChunk (program, chunk);
            ++restores;
            const float restored = driver.value (i);
            EXPECT_EQ (std::memcmp (&restored, &saved, sizeof saved), 0) << "came back as " << restored;
            EXPECT_TRUE (driver.chunk (program) == chunk) << "the chunk taken after the restore differs";
        }
    }
    std::printf ("[  FIGURES ] %d chunks restored, one parameter changed before each\n", restores);
}

TEST (Vst2Speakers, OnlyStereoInAndOutIsAccepted)
{
    // Arrangement types of the VST 2.4 list: -1 none, 0 mono, 1 stereo, -2 user-defined.
    const struct
    {
        const char* what;
        int inType, inChannels, outType, outChannels;
        bool accepted;
    } requests[] = {
        { "mono to mono", 0, 1, 0, 1, false },    { "mono to stereo", 0, 1, 1, 2, false },
        { "stereo to mono", 1, 2, 0, 1, false },  { "no input", -1, 0, 1, 2, false },
        { "no output", 1, 2, -1, 0, false },      { "six channels of the host's own", -2, 6, -2, 6, false },
        { "stereo to stereo", 1, 2, 1, 2, true },
    };
    Vst2Driver driver (library), untouched (library);
    for (const auto& r : requests)
    {
        SCOPED_TRACE (r.what);
        driver.release();
        EXPECT_EQ (driver.requestSpeakers (r.inType, r.inChannels, r.outType, r.outChannels), r.accepted);
        EXPECT_EQ (driver.reportedChannels(), std::make_pair (2, 2));
    }
    EXPECT_TRUE (sameBits (renderEchoes (driver), renderEchoes (untouched))) << "the requests changed the sound";
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    if (argc == 3 && std::strcmp (argv[1], "--vst2") == 0)
        library = argv[2];
    if (library == nullptr)
    {
        std::cerr << "usage: vst2_robustness_test --vst2 PLUGIN.so [gtest options]\n";
        return 2;
    }
    return RUN_ALL_TESTS();
}
