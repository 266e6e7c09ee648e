// The battery on the built VST3 and LV2 binaries, loaded through the framework's own host classes,
// and what only a host can do to them: restore their state and switch their buses.
#include "AudioChecks.h"
#include "RobustnessBattery.h"
#include "TestSeed.h"
#include "tests/hosting/PluginHost.h"

#include <cstdio>
#include <functional>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

using namespace qvhost;

namespace qvhost
{
void PrintTo (Kind kind, std::ostream* out)
{
    *out << (kind == Kind::vst3 ? "VST3" : "LV2");
}
} // namespace qvhost

namespace
{
// The plug-in's parameters by the index of the table; the formats add some of their own.
std::vector<juce::AudioProcessorParameter*> byIndex (juce::AudioPluginInstance& instance)
{
    std::vector<juce::AudioProcessorParameter*> result (size_t (ParameterTable::numParameters), nullptr);
    for (auto* parameter : instance.getParameters())
        if (const int index = indexOfStoredIdentity (*parameter); index >= 0)
            result[size_t (index)] = parameter;
    return result;
}

class HostedDriver final : public PluginDriver
{
public:
    explicit HostedDriver (Kind kind)
        : instance (Host::get().load (kind))
    {
        if (instance == nullptr)
            throw std::runtime_error ("the plug-in did not load");
        instance->setPlayHead (&playHead);
        parameters = byIndex (*instance);
    }

    // The host instance takes the rate and block size itself, and sets the plug-in up again only
    // when they differ from what it already has.
    void prepare (double sampleRate, int announcedBlockSize) override
    {
        instance->prepareToPlay (sampleRate, announcedBlockSize);
    }

    void release() override { instance->releaseResources(); }

    void setValue (int index, float value) override { parameters[size_t (index)]->setValue (value); }

    void process (juce::AudioBuffer<float>& block) override
    {
        juce::MidiBuffer midi;
        instance->processBlock (block, midi);
    }

    juce::MemoryBlock state() override
    {
        juce::MemoryBlock block;
        instance->getStateInformation (block);
        return block;
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::vector<juce::AudioProcessorParameter*> parameters;
};

class HostedBattery : public ::testing::TestWithParam<Kind>
{
protected:
    MakeDriver make() const
    {
        return [kind = GetParam()] { return std::make_unique<HostedDriver> (kind); };
    }
};

} // namespace

TEST_P (HostedBattery, RatesAndBlockSizes)
{
    checkRatesAndBlockSizes (make(), testSeed());
}

TEST_P (HostedBattery, RandomAutomation)
{
    checkRandomAutomation (make(), testSeed(), 1);
}

TEST_P (HostedBattery, NonFiniteSamplesActAsSilence)
{
    checkNonFiniteSamplesActAsSilence (make(), testSeed());
}

TEST_P (HostedBattery, HugeSamplesLeaveNoTrace)
{
    checkHugeSamplesLeaveNoTrace (make(), testSeed());
}

TEST_P (HostedBattery, HostileValuesLeaveNoTrace)
{
    checkHostileValuesLeaveNoTrace (make(), testSeed());
}

// What a host stores it gets back: every parameter's value exactly, and the very same bytes when it
// stores the restored state again.
TEST_P (HostedBattery, EveryParameterComesBackFromTheState)
{
    std::mt19937_64 random (testSeed());
    HostedDriver driver (GetParam());
    juce::AudioBuffer<float> block (2, 64);
    // An LV2 plug-in takes values, and reports them, only while it runs.
    const auto tick = [&]
    {
        block.clear();
        driver.process (block);
    };

    int restores = 0;
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        auto* parameter = driver.parameters[size_t (i)];
        const auto kind = random() % 4;
        const float saved = kind == 0 ? 0.0f
            : kind == 1               ? 1.0f
                                      : std::uniform_real_distribution<float> (0.0f, 1.0f) (random);
        SCOPED_TRACE (testing::Message() << ParameterTable::entries[size_t (i)].name << " = " << saved);
        parameter->setValueNotifyingHost (saved);
        tick();
        const auto state = driver.state();

        parameter->setValueNotifyingHost (saved == 0.5f ? 0.25f : 0.5f);
        tick();
        driver.instance->setStateInformation (state.getData(), int (state.getSize()));
        tick();
        ++restores;
        // A switch takes the nearer of its two states when set.
        const bool isSwitch = ParameterTable::entries[size_t (i)].kind == ParameterTable::Kind::toggle;
        EXPECT_EQ (parameter->getValue(), isSwitch ? (saved >= 0.5f ? 1.0f : 0.0f) : saved);
        EXPECT_TRUE (driver.state() == state) << "the state stored after the restore differs";
    }
    std::printf ("[  FIGURES ] %d states restored, one parameter changed before each\n", restores);
}

// Whatever a host does with the buses, stereo in and out comes back, and with it the sound.
TEST_P (HostedBattery, SwitchingBusesBringsBackTheDefault)
{
    using Set = juce::AudioChannelSet;
    HostedDriver driver (GetParam()), untouched (GetParam());
    auto& p = *driver.instance;
    juce::AudioProcessor::BusesLayout stereo;
    stereo.inputBuses.add (Set::stereo());
    stereo.outputBuses.add (Set::stereo());

    const std::pair<const char*, std::function<void()>> attempts[] = {
        { "input off", [&] { p.getBus (true, 0)->enable (false); } },
        { "output off", [&] { p.getBus (false, 0)->enable (false); } },
        { "input mono", [&] { p.getBus (true, 0)->setCurrentLayout (Set::mono()); } },
        { "output 5.1", [&] { p.getBus (false, 0)->setCurrentLayout (Set::create5point1()); } },
        { "buses beyond the main off", [&] { p.disableNonMainBuses(); } },
        { "a side-chain", [&] { p.addBus (true); } },
    };
    // Both instances run the same blocks: even silence leaves the feedback path's tiny offset in
    // the echo memory, and the two are compared bit for bit.
    const auto cycle = [] (HostedDriver& d)
    {
        d.instance->enableAllBuses();
        d.prepare (sampleRate, blockSize);
        juce::AudioBuffer<float> block (2, blockSize);
        block.clear();
        d.process (block);
    };
    for (const auto& [what, attempt] : attempts)
    {
        SCOPED_TRACE (what);
        p.releaseResources();
        attempt();
        cycle (driver);
        EXPECT_TRUE (p.getBusesLayout() == stereo);
        untouched.release();
        cycle (untouched);
    }

    EXPECT_TRUE (sameBits (renderEchoes (driver), renderEchoes (untouched)));
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedBattery, ::testing::Values (Kind::vst3, Kind::lv2),
                          [] (const ::testing::TestParamInfo<Kind>& info)
                          { return std::string (info.param == Kind::vst3 ? "VST3" : "LV2"); });
