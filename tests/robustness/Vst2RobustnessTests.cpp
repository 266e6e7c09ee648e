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

// Hosts with outputs switched off pass one buffer for several, or none, and the block may be far
// larger than announced: the sound is the one in-place processing gives, where a buffer is written
// by several outputs the last one's, and nothing is allocated.
TEST (Vst2Buffers, SharedAndMissingBuffersGetTheInPlaceSound)
{
    using P = ParameterTable;
    constexpr int none = -1;
    // Indices into three host buffers: the first two start with the input.
    const struct
    {
        const char* what;
        int in[2], out[2];
    } cases[] = {
        { "in place", { 0, 1 }, { 0, 1 } },
        { "both outputs into the left input", { 0, 1 }, { 0, 0 } },
        { "both outputs into a buffer of their own", { 0, 1 }, { 2, 2 } },
        { "the outputs crossed over the inputs", { 0, 1 }, { 1, 0 } },
        { "no left output", { 0, 1 }, { none, 1 } },
        { "no outputs", { 0, 1 }, { none, none } },
        { "no right input", { 0, none }, { 2, 0 } },
    };
    constexpr int announced = 64, largest = 8192;
    std::mt19937_64 random (testSeed());
    long long blocks = 0, samples = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Vst2Driver tested (library), reference (library);
        for (auto* driver : { &tested, &reference })
        {
            driver->prepare (48000.0, announced);
            driver->setValue (P::delayLeft, 0.01f);
            driver->setValue (P::delayRight, 0.02f);
            driver->setValue (P::feedbackLeft, 0.6f);
            driver->setValue (P::feedbackRight, 0.4f);
        }
        for (int b = 0; b < 12; ++b)
        {
            const int n = b == 0 ? 2 * announced + 1 : 1 + int (random() % largest);
            juce::AudioBuffer<float> host (3, n), expected (3, n), inPlace (2, n);
            fillNoise (host, random, 0.5f);
            for (int ch = 0; ch < 2; ++ch)
                if (c.in[ch] == none)
                    inPlace.clear (ch, 0, n);
                else
                    inPlace.copyFrom (ch, 0, host, c.in[ch], 0, n);
            reference.process (inPlace);
            expected.makeCopyOf (host);
            for (int ch = 0; ch < 2; ++ch)
                if (c.out[ch] != none)
                    expected.copyFrom (c.out[ch], 0, inPlace, ch, 0, n);

            const auto pointer = [&host] (int index) { return index == none ? nullptr : host.getWritePointer (index); };
            float* in[2] = { pointer (c.in[0]), pointer (c.in[1]) };
            float* out[2] = { pointer (c.out[0]), pointer (c.out[1]) };
            tested.process (in, out, n);
            ASSERT_TRUE (sameBits (host, expected)) << "block " << b << " of " << n << " samples";
            ++blocks;
            samples += n;
        }
        EXPECT_EQ (tested.allocationsWhileProcessing(), 0);
    }
    std::printf ("[  FIGURES ] %d buffer arrangements, %lld blocks, %lld samples\n", int (std::size (cases)), blocks,
                 samples);
}

// A host may go on processing after suspending an instance, or process one it never resumed.
TEST (Vst2Buffers, ProcessingWhileSuspendedIsSilentAndResumingPlaysAgain)
{
    std::mt19937_64 random (testSeed());
    juce::AudioBuffer<float> block (2, 512);
    Vst2Driver driver (library);
    const auto processNoise = [&]
    {
        fillNoise (block, random, 0.5f);
        driver.process (block);
    };
    const auto isSilent = [&] { return block.getMagnitude (0, block.getNumSamples()) == 0.0f; };

    processNoise();
    EXPECT_TRUE (isClean (block)) << "never resumed";
    EXPECT_FALSE (isSilent()) << "never resumed";
    // JUCE resumes such an instance itself, on the audio thread; from here on nothing may allocate.
    const auto allocationsOfTheSelfResume = driver.allocationsWhileProcessing();

    driver.prepare (48000.0, 512);
    driver.release();
    for (int b = 0; b < 4; ++b)
    {
        processNoise();
        EXPECT_TRUE (isSilent()) << "suspended, block " << b;
    }
    driver.prepare (48000.0, 512);
    processNoise();
    EXPECT_TRUE (isClean (block));
    EXPECT_FALSE (isSilent()) << "resumed";
    EXPECT_EQ (driver.allocationsWhileProcessing(), allocationsOfTheSelfResume);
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
