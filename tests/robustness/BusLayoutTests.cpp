// Stereo in and stereo out is the only layout: whatever a host tries with the buses, it is refused
// and the default layout, and the sound, stay.
#include "AudioChecks.h"
#include "ProcessorDriver.h"
#include "RobustnessBattery.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace
{
using Set = juce::AudioChannelSet;
using Layout = juce::AudioProcessor::BusesLayout;

// Builds one input and one output bus with the given sets, to be compared with == against stereo
// below.
Layout layout (const Set& in, const Set& out)
{
    Layout result;
    result.inputBuses.add (in);
    result.outputBuses.add (out);
    return result;
}

// The only layout the processor is expected to hold at any point.
const Layout stereo = layout (Set::stereo(), Set::stereo());
} // namespace

TEST (BusLayouts, EveryLayoutButStereoInAndOutIsRefused)
{
    // Twelve sets give 144 input and output pairs, and every pair not equal to stereo must be
    // refused.
    const Set sets[] = {
        Set::disabled(),
        Set::mono(),
        Set::stereo(),
        Set::createLCR(),
        Set::quadraphonic(),
        Set::create5point0(),
        Set::create5point1(),
        Set::create7point1(),
        Set::discreteChannels (1),
        Set::discreteChannels (2),
        Set::discreteChannels (8),
        Set::ambisonic (1),
    };
    // One processor serves all attempts, so a refused layout that still left a change behind would
    // fail every later check as well.
    QVPluginAudioProcessor p;
    int refused = 0;
    for (const auto& in : sets)
    {
        for (const auto& out : sets)
        {
            const auto candidate = layout (in, out);
            if (candidate == stereo)
                continue;
            SCOPED_TRACE (testing::Message() << in.getDescription() << " in, " << out.getDescription() << " out");
            // Both the query and the actual switch must refuse, and the layout must still be
            // stereo afterwards.
            EXPECT_FALSE (p.checkBusesLayoutSupported (candidate));
            EXPECT_FALSE (p.setBusesLayout (candidate));
            EXPECT_TRUE (p.getBusesLayout() == stereo);
            ++refused;
        }
    }

    // A side-chain or a second output is no layout of ours either.
    auto withSideChain = stereo;
    // A second stereo input bus on top of the main one.
    withSideChain.inputBuses.add (Set::stereo());
    EXPECT_FALSE (p.checkBusesLayoutSupported (withSideChain));
    auto withSecondOutput = stereo;
    withSecondOutput.outputBuses.add (Set::stereo());
    EXPECT_FALSE (p.checkBusesLayoutSupported (withSecondOutput));
    // The bus count itself is fixed: adding or removing a bus fails on either side.
    EXPECT_FALSE (p.addBus (true));
    EXPECT_FALSE (p.addBus (false));
    EXPECT_FALSE (p.removeBus (true));
    EXPECT_FALSE (p.removeBus (false));
    EXPECT_TRUE (p.getBusesLayout() == stereo);
    // Adds the side-chain and second-output layouts to the count.
    std::printf ("[  FIGURES ] %d layouts refused\n", refused + 2);
}

TEST (BusLayouts, EnablingAndDisablingBusesLeavesTheDefault)
{
    // untouched gets none of the attempts and serves as the sound reference.
    ProcessorDriver driver, untouched;
    auto& p = driver.processor;
    // These references are held across all attempts, so every bus check reads the same main buses.
    auto& input = *p.getBus (true, 0);
    auto& output = *p.getBus (false, 0);

    // What hosts do to buses, and whether the framework reports it done: only what leaves stereo
    // in and out is.
    const struct
    {
        const char* what;
        std::function<bool()> attempt;
        // The return value the attempt must give.
        bool done;
    } attempts[] = {
        { "input off", [&] { return input.enable (false); }, false },
        { "output off", [&] { return output.enable (false); }, false },
        { "input on", [&] { return input.enable (true); }, true },
        { "input to one channel", [&] { return input.setNumberOfChannels (1); }, false },
        { "output to six channels", [&] { return output.setNumberOfChannels (6); }, false },
        { "input mono", [&] { return input.setCurrentLayout (Set::mono()); }, false },
        { "output 5.1", [&] { return p.setChannelLayoutOfBus (false, 0, Set::create5point1()); }, false },
        { "input off, not enabling", [&] { return input.setCurrentLayoutWithoutEnabling (Set::disabled()); }, false },
        { "input mono, not enabling", [&] { return input.setCurrentLayoutWithoutEnabling (Set::mono()); }, false },
        { "both off", [&] { return p.setBusesLayout (layout (Set::disabled(), Set::disabled())); }, false },
        { "every bus on", [&] { return p.enableAllBuses(); }, true },
        { "every bus but the main ones off", [&] { return p.disableNonMainBuses(); }, true },
        { "both stereo", [&] { return p.setBusesLayout (stereo); }, true },
    };
    for (const auto& a : attempts)
    {
        SCOPED_TRACE (a.what);
        // Checked after each attempt, so a change that a later attempt happens to undo still
        // fails.
        EXPECT_EQ (a.attempt(), a.done);
        EXPECT_TRUE (p.getBusesLayout() == stereo);
        EXPECT_TRUE (input.isEnabled() && output.isEnabled());
        EXPECT_EQ (p.getTotalNumInputChannels(), 2);
        EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    }

    // A bit-for-bit comparison: any leftover change from the attempts fails here, however small.
    EXPECT_TRUE (sameBits (renderEchoes (driver), renderEchoes (untouched))) << "the attempts changed the sound";
}
