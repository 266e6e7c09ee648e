/*
 * Runs robustness checks against any PluginDriver: sweeps of rates and block sizes, random
 * automation, non-finite and huge input samples, and out-of-range parameter values. Session
 * carries most of the audio: it mirrors each value it sends, feeds block length, values and rate
 * to OutputBound after every block, and tests the block with isClean against the bound's limit
 * when checking. BlockSizes draws each block length from a plan with a seeded mt19937_64, so a
 * seed reproduces a run exactly. Each check sums Figures and prints them at the end, and several
 * stop at the first failure.
 */
#include "RobustnessBattery.h"

#include "AudioChecks.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using P = ParameterTable;

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// Common rates plus three fractional ones down to 1234.5678 Hz; every one is paired with every
// block plan.
const double sampleRates[] = { 22050.0,  44100.0,  48000.0,   88200.0,   96000.0,
                               192000.0, 384000.0, 1234.5678, 12345.678, 123456.78 };

using Settings = std::vector<std::pair<int, float>>;

// A named list of (index, value) pairs applied through Session::set before a case runs.
struct Setting
{
    const char* name;
    Settings values;
};

// announced is the size passed to prepare; smallest and largest bound the sizes actually
// delivered, and equal bounds mean a fixed size.
struct BlockPlan
{
    const char* name;
    int announced, smallest, largest;
};

// The last two plans deliver blocks larger than announced, and the random plan can also deliver
// empty blocks.
const BlockPlan blockPlans[] = {
    { "1", 1, 1, 1 },
    { "32", 32, 32, 32 },
    { "64", 64, 64, 64 },
    { "256", 256, 256, 256 },
    { "1024", 1024, 1024, 1024 },
    { "4096", 4096, 4096, 4096 },
    { "random 0 to 8192", 8192, 0, 8192 },
    { "larger than the 64 announced", 64, 65, 8192 },
    { "up to 4096, none announced", 0, 1, 4096 },
};

// What a check ran, for the report at the end of each test.
struct Figures
{
    // Totals over all the Sessions a check ran.
    long long cases = 0, blocks = 0, samples = 0, changes = 0;

    Figures& operator+= (const Figures& other)
    {
        cases += other.cases;
        blocks += other.blocks;
        samples += other.samples;
        changes += other.changes;
        return *this;
    }

    // Flushing writes the line at once, even if a later test ends the process.
    void print (const char* what) const
    {
        std::printf ("[  FIGURES ] %s: %lld cases, %lld blocks, %lld samples, %lld parameter changes\n", what, cases,
                     blocks, samples, changes);
        std::fflush (stdout);
    }
};

// Yields the length of each next block for one plan.
class BlockSizes
{
public:
    BlockSizes (const BlockPlan& p, std::uint64_t seed)
        : plan (p)
        , random (seed)
    {
    }

    // A fixed plan draws no random number. Otherwise the draw is uniform and inclusive, so "random
    // 1 to 512" yields any of 1 to 512.
    int next()
    {
        return plan.smallest == plan.largest
            ? plan.largest
            : std::uniform_int_distribution<int> (plan.smallest, plan.largest) (random);
    }

private:
    // Held by value, so a plan that is a local of the caller may go out of scope.
    BlockPlan plan;
    std::mt19937_64 random;
};

// Sets values as host automation does and keeps the bound of the output up to date: every block
// the battery runs goes through here.
class Session
{
public:
    // The bound starts from the peak of the input the caller feeds.
    Session (PluginDriver& d, float inputPeak)
        : driver (d)
        , bound (inputPeak)
    {
    }

    // The rate is kept for bound.addBlock.
    void prepare (double rate, int announcedBlockSize)
    {
        driver.prepare (rate, announcedBlockSize);
        sampleRate = rate;
    }

    // values mirrors what was sent, by index. Calls made directly on the driver bypass it, so both
    // the mirror and the bound keep the previous value.
    void set (int index, float value)
    {
        driver.setValue (index, value);
        values[size_t (index)] = value;
    }

    void set (const Settings& settings)
    {
        for (const auto& [index, value] : settings)
            set (index, value);
    }

    // Runs audio through in place, in blocks of the given sizes; with checking, every block must
    // be clean and within the bound, without it (hostile input or values, their echoes dying
    // away) anything may come out.
    void run (juce::AudioBuffer<float>& audio, BlockSizes& sizes, bool checking = true)
    {
        for (int start = 0; start < audio.getNumSamples();)
        {
            // The last block is cut to what remains: 100 samples in blocks of 64 give 64 and then
            // 36. A size of 0 processes an empty block and does not advance start.
            const int n = std::min (sizes.next(), audio.getNumSamples() - start);
            // The block points into audio's own channels at the offset, so processing happens in
            // place.
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, n);
            driver.process (block);
            // The bound follows every block, checked or not, so it stays current after hostile
            // episodes.
            bound.addBlock (values, n, sampleRate);
            // Once one block fails, later blocks are still processed but no longer checked.
            if (checking && ! failed)
            {
                const auto clean = isClean (block, bound.limit());
                failed = ! clean;
                EXPECT_TRUE (clean) << "block at sample " << start << " of " << audio.getNumSamples();
            }
            start += n;
            ++figures.blocks;
            figures.samples += n;
        }
    }

    PluginDriver& driver;
    double sampleRate = 44100.0;
    // Only the first unclean block is reported.
    bool failed = false;
    // Starts from the defaults, so a Setting only lists what it changes.
    ParameterValues values = defaultValues();
    OutputBound bound;
    Figures figures;
};

// Two channels, zeroed.
juce::AudioBuffer<float> silence (int length)
{
    juce::AudioBuffer<float> audio (2, length);
    audio.clear();
    return audio;
}

// Echoes on their own: both channels delayed by rate / 32 samples, no filters, no feedback, dry
// and wet at half level.
void setEchoOnly (Session& s)
{
    // Any parameter not listed keeps the value the session last set.
    s.set ({ { P::onButton, 1.0f },
             { P::leftSelButton, 0.0f },
             { P::rightSelButton, 0.0f },
             { P::pingPongModeButton, 0.0f },
             { P::preDelayLeft, 0.0f },
             { P::preDelayRight, 0.0f },
             { P::delaySyncButton, 0.0f },
             { P::delayLeft, 0.03125f },
             { P::delayRight, 0.03125f },
             { P::feedbackLeft, 0.0f },
             { P::feedbackRight, 0.0f },
             { P::panLeft, 0.0f },
             { P::panRight, 0.0f },
             { P::filterOnButton, 0.0f },
             { P::filterOnButtonB, 0.0f },
             { P::mixLeft, 0.5f },
             { P::mixRight, 0.5f },
             { P::outputLeft, 0.5f },
             { P::outputRight, 0.5f } });
}

// Everything at work at once: synced ping-pong with feedback through all three resonant filters.
void setBusy (Session& s)
{
    // Parameters not listed keep their echo-only values, for example onButton at 1 and mixRight at
    // 0.5.
    s.set ({ { P::delaySyncButton, 1.0f }, { P::delayDotButton, 1.0f }, { P::pingPongModeButton, 1.0f },
             { P::delayLeft, 0.45f },      { P::delayRight, 0.6f },     { P::feedbackLeft, 0.9f },
             { P::feedbackRight, 0.9f },   { P::filterOnButton, 1.0f }, { P::filterOnButtonB, 1.0f },
             { P::filterHPButton, 1.0f },  { P::filterBPButton, 1.0f }, { P::filterHPButtonB, 1.0f },
             { P::filterResLeft, 0.9f },   { P::filterResRight, 0.8f }, { P::filterFreqLeft, 0.5f },
             { P::filterFreqRight, 0.3f }, { P::panLeft, 0.3f },        { P::panRight, 0.6f },
             { P::mixLeft, 0.7f },         { P::outputLeft, 0.75f } });
}

// The impulse and its echo at half level each, and nothing else.
::testing::AssertionResult isEchoAt (const juce::AudioBuffer<float>& out, int impulse, int delay)
{
    // Channel 0 gets the impulse +1 and channel 1 gets -1, so the expected levels are +0.5 and
    // -0.5.
    for (int ch = 0; ch < 2; ++ch)
    {
        const float level = ch == 0 ? 0.5f : -0.5f;
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            const float expected = i == impulse || i == impulse + delay ? level : 0.0f;
            // The negated form makes a NaN sample fail, because NaN compares false with
            // everything.
            if (! (std::fabs (out.getSample (ch, i) - expected) <= 1.0e-6f))
                return ::testing::AssertionFailure()
                    << "channel " << ch << " sample " << i << " is " << out.getSample (ch, i) << ", expected "
                    << expected << " (impulse at " << impulse << ", delay " << delay << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Compares bit patterns, so -0 differs from 0 and two identical NaNs are equal.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

void expectNoAllocation (const PluginDriver& driver)
{
    // Drivers that cannot count return nullopt and skip the check.
    if (const auto allocations = driver.allocationsWhileProcessing())
    {
        EXPECT_EQ (*allocations, 0) << "heap allocations while processing";
    }
}

// Runs 10 rates × 9 plans = 90 combinations in an order shuffled by the seed. Each one checks the
// exact echo, that the state is unchanged, and then busy noise. The loop stops after the first
// combination with a failure.
Figures ratesAndBlockSizes (PluginDriver& driver, std::uint64_t seed, bool releaseBetweenChanges)
{
    std::mt19937_64 random (seed);
    std::vector<std::pair<double, BlockPlan>> combinations;
    for (const auto& plan : blockPlans)
        for (const double rate : sampleRates)
            combinations.emplace_back (rate, plan);
    std::shuffle (combinations.begin(), combinations.end(), random);

    Session s (driver, 1.0f);
    driver.playHead.bpm = 137.0;
    for (const auto& [rate, plan] : combinations)
    {
        SCOPED_TRACE (testing::Message() << rate << " Hz, blocks " << plan.name);
        // Each combination's block sizes get their own seed from the main generator.
        BlockSizes sizes (plan, random());
        // With releasing, every prepare after the first follows a release.
        if (releaseBetweenChanges)
            driver.release();
        s.prepare (rate, plan.announced);

        // The delay law of the line: rate × time, truncated (time 1/32 s keeps the product exact).
        const int delay = int (std::floor (double (float (rate)) / 32.0));
        setEchoOnly (s);
        // One block for the flags that apply a block late, then enough silence to flush the line.
        auto settle = silence (std::max (1, sizes.next()));
        s.run (settle, sizes);
        // Twice the delay plus 64 samples empties the line of anything left from earlier settings.
        auto flush = silence (2 * delay + 64);
        s.run (flush, sizes);

        // Taken before the echo, so the comparison below sees any change made by processing.
        const auto stored = driver.state();
        // The impulse falls in 0 to 63, and the buffer ends 64 samples after the echo, so the
        // samples after the echo are also checked as silent.
        const int impulse = int (random() % 64);
        auto echo = silence (impulse + delay + 64);
        echo.setSample (0, impulse, 1.0f);
        echo.setSample (1, impulse, -1.0f);
        s.run (echo, sizes);
        EXPECT_TRUE (isEchoAt (echo, impulse, delay));
        EXPECT_TRUE (driver.state() == stored) << "processing changed the stored state";

        setBusy (s);
        // 8192 samples of noise with peak 0.5, checked against the bound under every setting at
        // work.
        juce::AudioBuffer<float> busy (2, 8192);
        fillNoise (busy, random, 0.5f);
        s.run (busy, sizes);

        ++s.figures.cases;
        if (::testing::Test::HasFailure())
            break;
    }
    return s.figures;
}

// One run of 3000 blocks of 32 with random automation and random tempo, checked block by block
// against the bound for a random input peak.
Figures randomAutomation (PluginDriver& driver, std::uint64_t seed, double sampleRate)
{
    constexpr int numBlocks = 3000;
    std::mt19937_64 random (seed);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    // The peak is 10 to a uniform power in [-3, 0.5], so it lies between 0.001 and about 3.16.
    const float peak = std::pow (10.0f, std::uniform_real_distribution<float> (-3.0f, 0.5f) (random));

    Session s (driver, peak);
    s.prepare (sampleRate, 32);
    driver.playHead.bpm = 120.0;
    const BlockPlan thirtyTwo { "32", 32, 32, 32 };
    // A fixed plan never draws a random number, so its seed has no effect.
    BlockSizes sizes (thirtyTwo, 0);
    juce::AudioBuffer<float> block (2, 32);

    for (int b = 0; b < numBlocks && ! ::testing::Test::HasFailure(); ++b)
    {
        // Zero to ten changes per block. Each is 0 or 1 with probability one quarter, and
        // otherwise uniform in [0, 1].
        const int changes = int (random() % 11);
        for (int c = 0; c < changes; ++c)
        {
            const int index = int (random() % P::numParameters);
            const auto kind = random() % 4;
            s.set (index, kind == 0 ? 0.0f : kind == 1 ? 1.0f : unit (random));
        }
        s.figures.changes += changes;

        // Now and then a new tempo, a stopped one (synced delays of no length) or none at all.
        if (random() % 128 == 0)
        {
            const auto kind = random() % 4;
            driver.playHead.bpm = kind == 0 ? juce::Optional<double>() : kind == 1 ? 0.0 : 20.0 + 280.0 * unit (random);
        }

        fillNoise (block, random, peak);
        SCOPED_TRACE (testing::Message() << "block " << b << ", input peak " << peak);
        s.run (block, sizes);
    }
    // One case per run, which checkRandomAutomation relies on to vary the seed.
    s.figures.cases = 1;
    return s.figures;
}
} // namespace

void checkRatesAndBlockSizes (const MakeDriver& make, std::uint64_t seed)
{
    // Two passes, each with a fresh driver. The second releases before each prepare and uses seed
    // + 1.
    for (const bool release : { false, true })
    {
        const auto driver = make();
        ratesAndBlockSizes (*driver, seed + release, release)
            .print (release ? "rates and block sizes, released between changes" : "rates and block sizes");
        expectNoAllocation (*driver);
    }
}

void checkRandomAutomation (const MakeDriver& make, std::uint64_t seed, int runsPerRate)
{
    Figures figures;
    for (const double rate : { 44100.0, 48000.0, 96000.0, 22050.0, 192000.0, 1234.5678 })
    {
        for (int run = 0; run < runsPerRate; ++run)
        {
            const auto driver = make();
            // cases has grown by one per run so far, so successive runs get seeds seed*31, seed*31
            // + 1, and so on: 24 runs for four runs per rate.
            figures += randomAutomation (*driver, seed * 31 + std::uint64_t (figures.cases), rate);
            expectNoAllocation (*driver);
        }
    }
    figures.print ("random automation");
}

// For each setting and kind of poison, processes noise holding non-finite samples, and a copy
// holding zeros in their place. Each goes through a fresh driver with the same block sizes. Where
// the selected input is finite, the two outputs must match bit for bit; only the zero-filled run
// is checked against the bound.
void checkNonFiniteSamplesActAsSilence (const MakeDriver& make, std::uint64_t seed)
{
    const Setting settings[] = {
        { "defaults", {} },
        { "resonant filters in a synced ping-pong loop",
          { { P::delaySyncButton, 1.0f },
            { P::pingPongModeButton, 1.0f },
            { P::delayLeft, 0.2f },
            { P::delayRight, 0.1f },
            { P::feedbackLeft, 0.8f },
            { P::feedbackRight, 0.95f },
            { P::filterBPButton, 1.0f },
            { P::filterHPButtonB, 1.0f },
            { P::filterResLeft, 1.0f },
            { P::filterResRight, 0.7f },
            { P::filterFreqLeft, 0.6f } } },
        { "effect off", { { P::onButton, 0.0f } } },
        { "left input to both, fully wet",
          { { P::leftSelButton, 1.0f },
            { P::mixLeft, 1.0f },
            { P::mixRight, 1.0f },
            { P::delayLeft, 0.01f },
            { P::feedbackLeft, 0.7f } } },
        { "right input to both, dry", { { P::rightSelButton, 0.5f }, { P::mixLeft, 0.0f }, { P::mixRight, 0.0f } } },
    };
    const float nonFinite[] = { notANumber, infinity, -infinity };
    // The last kind takes one of the three at random for every sample.
    const std::pair<const char*, float> kinds[] = {
        { "not a number", notANumber }, { "infinity", infinity }, { "minus infinity", -infinity }, { "mixed", 0.0f }
    };
    constexpr int length = 24000;

    std::mt19937_64 random (seed);
    Figures figures;
    for (const auto& setting : settings)
    {
        for (const auto& [kindName, kind] : kinds)
        {
            SCOPED_TRACE (testing::Message() << setting.name << ", input " << kindName);
            juce::AudioBuffer<float> clean (2, length), hostile (2, length);
            fillNoise (clean, random, 0.5f);
            hostile.makeCopyOf (clean);
            // Puts a non-finite value in the hostile buffer and 0 at the same spot in the clean
            // one.
            const auto poison = [&] (int ch, int i)
            {
                hostile.setSample (ch, i, kind != 0.0f ? kind : nonFinite[random() % 3]);
                clean.setSample (ch, i, 0.0f);
            };
            // Twenty scattered samples, a run of 100 on channel 0, and a run of 64 on both
            // channels.
            for (int k = 0; k < 20; ++k)
                poison (int (random() % 2), int (random() % length));
            for (int i = 3000; i < 3100; ++i)
                poison (0, i);
            for (int i = 9000; i < 9064; ++i)
            {
                poison (0, i);
                poison (1, i);
            }

            // The channel each output reads its dry and wet signal from.
            const auto selected = [&] (const juce::AudioBuffer<float>& in, int ch, int i)
            {
                // The last matching entry wins. A nonzero leftSelButton reads channel 0, else a
                // nonzero rightSelButton reads channel 1, so 0.5 counts as selected.
                float left = 0.0f, right = 0.0f;
                for (const auto& [index, value] : setting.values)
                {
                    left = index == P::leftSelButton ? value : left;
                    right = index == P::rightSelButton ? value : right;
                }
                return in.getSample (left != 0.0f ? 0 : right != 0.0f ? 1 : ch, i);
            };

            // Copies of the two inputs, each processed in place.
            juce::AudioBuffer<float> outputs[2] = { clean, hostile };
            // Shared by both runs, so their block boundaries line up.
            const auto blockSeed = random();
            for (auto& out : outputs)
            {
                auto driver = make();
                driver->playHead.bpm = 120.0;
                Session s (*driver, 0.5f);
                s.prepare (48000.0, 512);
                s.set (setting.values);
                const BlockPlan plan { "random 1 to 512", 512, 1, 512 };
                BlockSizes sizes (plan, blockSeed);
                // Only the zero-filled run, outputs[0], is checked.
                s.run (out, sizes, &out == &outputs[0]);
                figures += s.figures;
            }

            const auto differs = [&]() -> ::testing::AssertionResult
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < length; ++i)
                        if (std::isfinite (selected (hostile, ch, i))
                            && ! sameBits (outputs[1].getSample (ch, i), outputs[0].getSample (ch, i)))
                            return ::testing::AssertionFailure()
                                << "channel " << ch << " sample " << i << ": " << outputs[1].getSample (ch, i)
                                << ", with silence instead " << outputs[0].getSample (ch, i);
                return ::testing::AssertionSuccess();
            };
            EXPECT_TRUE (differs());
            ++figures.cases;
        }
    }
    figures.print ("non-finite input samples");
}

// For two settings × five kinds of huge sample, each case uses a fresh driver. It checks 4800
// noise samples before, then runs an unchecked 512-sample burst and three unchecked seconds of
// decay, and then checks 12000 samples.
void checkHugeSamplesLeaveNoTrace (const MakeDriver& make, std::uint64_t seed)
{
    struct Kind
    {
        const char* name;
        float value;
        bool alternating;
        int runLength;
    };
    const Kind kinds[] = {
        { "largest float", FLT_MAX, false, 1 },
        { "lowest float", -FLT_MAX, false, 1 },
        { "largest floats of alternating sign", FLT_MAX, true, 64 },
        { "1e30", 1.0e30f, false, 64 },
        { "3e38", 3.0e38f, false, 300 },
    };
    const Setting settings[] = {
        { "defaults", {} },
        { "resonant filters with feedback at +12 dB",
          { { P::delayLeft, 0.002f },
            { P::delayRight, 0.003f },
            { P::feedbackLeft, 0.5f },
            { P::feedbackRight, 0.5f },
            { P::filterHPButton, 1.0f },
            { P::filterBPButton, 1.0f },
            { P::filterBPButtonB, 1.0f },
            { P::filterResLeft, 1.0f },
            { P::filterResRight, 0.9f },
            { P::filterFreqLeft, 0.5f },
            { P::filterFreqRight, 0.6f },
            { P::outputLeft, 1.0f },
            { P::outputRight, 1.0f },
            { P::mixLeft, 0.8f } } },
    };

    std::mt19937_64 random (seed);
    Figures figures;
    for (const auto& setting : settings)
    {
        for (const auto& kind : kinds)
        {
            SCOPED_TRACE (testing::Message() << setting.name << ", input " << kind.name);
            auto driver = make();
            Session s (*driver, 0.5f);
            s.prepare (48000.0, 256);
            s.set (setting.values);
            const BlockPlan plan { "256", 256, 256, 256 };
            BlockSizes sizes (plan, 0);

            juce::AudioBuffer<float> before (2, 4800);
            fillNoise (before, random, 0.5f);
            s.run (before, sizes);

            juce::AudioBuffer<float> burst (2, 512);
            fillNoise (burst, random, 0.5f);
            // The run fits inside the burst: a run of 300 starts at 0 to 211.
            const int at = int (random() % unsigned (512 - kind.runLength));
            for (int i = 0; i < kind.runLength; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    burst.setSample (ch, at + i, kind.alternating && (i + ch) % 2 ? -kind.value : kind.value);
            s.run (burst, sizes, false);

            // Feedback 0.5 halves what circulates every 3 ms at most, and the slowest filters (Q 10
            // at 320 Hz, three in a row) lose 1/e every 10 ms: three seconds take even the largest
            // float far below anything audible.
            juce::AudioBuffer<float> decay (2, 3 * 48000);
            fillNoise (decay, random, 0.5f);
            s.run (decay, sizes, false);

            juce::AudioBuffer<float> after (2, 12000);
            fillNoise (after, random, 0.5f);
            s.run (after, sizes);
            figures += s.figures;
            ++figures.cases;
        }
    }
    figures.print ("huge input samples");
}

// Every parameter × 13 hostile values, shuffled and run on one driver. Each value is set directly
// on the driver for 20 unchecked blocks, then restored, followed by a second of unchecked decay
// and 4800 checked samples. The loop stops at the first failed case.
void checkHostileValuesLeaveNoTrace (const MakeDriver& make, std::uint64_t seed)
{
    const float hostile[] = { notANumber, infinity, -infinity, FLT_MAX, -FLT_MAX, 1.0e30f, -1.0e30f,
                              5.0f,       -5.0f,    1.5f,      -0.5f,   1.0e-40f, -0.0f };
    const Settings base = {
        { P::delayLeft, 0.002f },      { P::delayRight, 0.0015f },    { P::feedbackLeft, 0.5f },
        { P::feedbackRight, 0.5f },    { P::filterHPButton, 1.0f },   { P::filterBPButtonB, 1.0f },
        { P::filterResLeft, 0.6f },    { P::filterResRight, 0.8f },   { P::filterFreqLeft, 0.4f },
        { P::filterFreqRight, 0.55f }, { P::mixLeft, 0.6f },          { P::panLeft, 0.2f },
        { P::outputLeft, 0.6f },       { P::preDelayRight, 0.0005f },
    };

    std::mt19937_64 random (seed);
    std::vector<std::pair<int, float>> cases;
    for (int index = 0; index < P::numParameters; ++index)
        for (const float value : hostile)
            cases.emplace_back (index, value);
    std::shuffle (cases.begin(), cases.end(), random);

    const auto driver = make();
    driver->playHead.bpm = 120.0;
    Session s (*driver, 0.5f);
    s.prepare (48000.0, 128);
    s.set (base);
    const BlockPlan plan { "128", 128, 128, 128 };
    BlockSizes sizes (plan, 0);

    for (const auto& [index, value] : cases)
    {
        SCOPED_TRACE (testing::Message() << ParameterTable::entries[size_t (index)].name << " set to " << value);
        // Read from the mirror, which still holds the base or default value because the hostile
        // value bypasses Session::set.
        const float restored = s.values[size_t (index)];
        driver->setValue (index, value);
        juce::AudioBuffer<float> episode (2, 20 * 128);
        fillNoise (episode, random, 0.5f);
        s.run (episode, sizes, false);
        // Going through Session::set puts the previous value back in both the driver and the
        // mirror.
        s.set (index, restored);
        ++s.figures.changes;

        // Feedback 0.5 halves what circulates every 2 ms at most, and the slowest filter (Q 2 at
        // 220 Hz) loses 1/e every 3 ms: a second takes even the largest float far below anything
        // audible.
        juce::AudioBuffer<float> decay (2, 48000);
        fillNoise (decay, random, 0.5f);
        s.run (decay, sizes, false);
        juce::AudioBuffer<float> after (2, 4800);
        fillNoise (after, random, 0.5f);
        s.run (after, sizes);
        ++s.figures.cases;
        if (::testing::Test::HasFailure())
            break;
    }
    s.figures.print ("hostile parameter values");
}

// Renders 100 blocks of 256 with a short left delay and feedback 0.6, without Session or checks.
// The fixed seed 9 gives the same noise on every call, and the processed audio is returned.
juce::AudioBuffer<float> renderEchoes (PluginDriver& driver)
{
    driver.prepare (48000.0, 256);
    driver.setValue (P::delayLeft, 0.01f);
    driver.setValue (P::feedbackLeft, 0.6f);
    juce::AudioBuffer<float> audio (2, 100 * 256);
    std::mt19937_64 random (9);
    fillNoise (audio, random, 0.5f);
    for (int start = 0; start < audio.getNumSamples(); start += 256)
    {
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, 256);
        driver.process (block);
    }
    return audio;
}
