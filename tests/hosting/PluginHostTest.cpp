// Loads the built VST3 and LV2 binaries through the framework's own host classes and checks what
// a host sees of them: identity, bus layouts, parameters, programs, state and the audio itself.
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <lilv/lilv.h>
#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include "PluginHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <locale>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

using namespace qvhost;

namespace
{
//==============================================================================

struct ExpectedParameter
{
    const char* name; // in stored state
    const char* title; // what VST3 and LV2 hosts show
    float defaultValue;
    bool isSwitch;
};

// The host-facing order is a contract: hosts store automation and presets by index. Indices 34
// and 35 do nothing and are kept out of automation.
const ExpectedParameter expectedParameters[] = {
    { "fOnButton", "Power", 1.0f, true },
    { "fLeftSelButton", "Input Left", 0.0f, true },
    { "fRightSelButton", "Input Right", 0.0f, true },
    { "fStereoSelButton", "Input Stereo", 1.0f, true },
    { "fStereoModeButton", "Stereo Mode", 1.0f, true },
    { "fLinkModeButton", "Link Mode", 0.0f, true },
    { "fPingPongModeButton", "Ping-Pong Mode", 0.0f, true },
    { "fPreDelayLeft", "Pre-Delay Left", 0.0f, false },
    { "fPreDelayRight", "Pre-Delay Right", 0.0f, false },
    { "fDelaySyncButton", "Tempo Sync", 0.0f, true },
    { "fDelayTripletButton", "Triplet", 0.0f, true },
    { "fDelayDotButton", "Dotted", 0.0f, true },
    { "fDelayLeft", "Delay Left", 0.0f, false },
    { "fDelayRight", "Delay Right", 0.0f, false },
    { "fFeedbackLeft", "Feedback Left", 0.0f, false },
    { "fFeedbackRight", "Feedback Right", 0.0f, false },
    { "fPanLeft", "Pan Left", 0.0f, false },
    { "fPanRight", "Pan Right", 0.0f, false },
    { "fFilterOnButton", "Filter Left", 1.0f, true },
    { "fFilterLPButton", "Filter LP Left", 1.0f, true },
    { "fFilterHPButton", "Filter HP Left", 0.0f, true },
    { "fFilterBPButton", "Filter BP Left", 0.0f, true },
    { "fFilterOnButtonB", "Filter Right", 1.0f, true },
    { "fFilterLPButtonB", "Filter LP Right", 1.0f, true },
    { "fFilterHPButtonB", "Filter HP Right", 0.0f, true },
    { "fFilterBPButtonB", "Filter BP Right", 0.0f, true },
    { "fFilterFreqLeft", "Filter Freq Left", 0.0f, false },
    { "fFilterResLeft", "Resonance Left", 0.0f, false },
    { "fFilterFreqRight", "Filter Freq Right", 0.0f, false },
    { "fFilterResRight", "Resonance Right", 0.0f, false },
    { "fMixLeft", "Dry/Wet Left", 0.5f, false },
    { "fMixRight", "Dry/Wet Right", 0.5f, false },
    { "fOutputLeft", "Output Left", 0.5f, false },
    { "fOutputRight", "Output Right", 0.5f, false },
    { "fVolDb", "Volume (unused)", 0.0f, false },
    { "fMix", "Mix (unused)", 0.5f, false },
};
constexpr int numParameters = 36;
static_assert (std::size (expectedParameters) == numParameters);

// Settings that reach every stage of the delay, on indices spread over the whole list. All within
// 0..1: both formats carry normalised values and may clamp anything else.
const std::pair<const char*, float> soundSettings[] = {
    { "fDelayLeft", 0.35f },       { "fDelayRight", 0.22f },        { "fFeedbackLeft", 0.5f },
    { "fFeedbackRight", 0.625f },  { "fPingPongModeButton", 1.0f }, { "fPreDelayRight", 0.03f },
    { "fPanLeft", 0.3f },          { "fPanRight", 0.8f },           { "fFilterFreqLeft", 0.6f },
    { "fFilterResLeft", 0.4f },    { "fFilterLPButtonB", 0.0f },    { "fFilterHPButtonB", 1.0f },
    { "fFilterFreqRight", 0.25f }, { "fFilterResRight", 0.7f },     { "fMixLeft", 0.7f },
    { "fMixRight", 0.45f },        { "fOutputLeft", 0.6f },         { "fOutputRight", 0.4f },
};

//==============================================================================

// What differs between the formats, as far as a host can tell.
struct Format
{
    Kind kind;
    const char* name;
    const char* category;
    // VST3 asks the plug-in for a parameter's text; LV2 gives a plug-in no say in it.
    bool hostShowsPluginTexts;
    // A VST3 host reads the current program back from the plug-in; JUCE's LV2 host only
    // remembers the preset it applied itself.
    bool hostReadsCurrentProgram;
    // VST3 lets a host switch a bus off whatever the plug-in says (the wrapper then feeds the
    // processor silence); LV2 audio ports cannot be left unconnected.
    bool hostMaySwitchTheInputOff;
    // Whether the values of a newly selected program reach the host's parameter objects. A
    // selection tells no listener (it may come from the audio thread), so neither host sees them;
    // a loaded state is announced, and that is checked below for both.
    bool hostSeesValuesThePluginChanges;
    // JUCE's LV2 host makes a new plug-in instance on every prepareToPlay and carries the state
    // over; the echo memory starts empty again.
    bool preparingMakesANewInstance;
};

const Format formats[] = {
    { Kind::vst3, "VST3", "Fx|Delay", true, true, true, false, false },
    // The build adds lv2:DelayPlugin to the class JUCE declares.
    { Kind::lv2, "LV2", "Delay Plugin", false, false, false, false, true },
};

void PrintTo (const Format& format, std::ostream* out)
{
    *out << format.name;
}

//==============================================================================

//==============================================================================
// The format's own additions: the bypass switch (first in LV2, last in VST3) and the VST3
// program-change parameter.
bool addedByTheFormat (juce::AudioPluginInstance& p, juce::AudioProcessorParameter* parameter)
{
    return parameter == p.getBypassParameter() || parameter->getName (1024) == "Program";
}

// The plug-in's parameters in the order the host lists them.
juce::Array<juce::AudioProcessorParameter*> ours (juce::AudioPluginInstance& p)
{
    juce::Array<juce::AudioProcessorParameter*> result;
    for (auto* parameter : p.getParameters())
        if (! addedByTheFormat (p, parameter))
            result.add (parameter);
    return result;
}

// By the name in stored state, through the identity hosts store.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& p, const juce::String& name)
{
    for (auto* parameter : ours (p))
        if (const int index = indexOfStoredIdentity (*parameter); index >= 0)
            if (name == expectedParameters[index].name)
                return parameter;
    return nullptr;
}

// Sets values the way a host's automation does: through the parameter objects.
void applySettings (juce::AudioPluginInstance& p)
{
    for (const auto& [name, value] : soundSettings)
    {
        auto* parameter = findParameter (p, name);
        ASSERT_NE (parameter, nullptr) << name;
        parameter->setValueNotifyingHost (value);
    }
}

std::vector<float> hostValues (juce::AudioPluginInstance& p)
{
    std::vector<float> values;
    for (auto* parameter : ours (p))
        values.push_back (parameter->getValue());
    return values;
}

// Some seconds of reproducible noise, not a whole number of blocks long.
juce::AudioBuffer<float> noise (double seconds, juce::int64 seed)
{
    juce::AudioBuffer<float> buffer (2, static_cast<int> (sampleRate * seconds) + blockSize / 2);
    juce::Random random (seed);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);
    return buffer;
}

// Processes a copy of the input in host-sized blocks, in place as hosts do.
juce::AudioBuffer<float> render (juce::AudioPluginInstance& p, const juce::AudioBuffer<float>& input)
{
    juce::AudioBuffer<float> audio (input);
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const int n = std::min (blockSize, audio.getNumSamples() - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, n);
        p.processBlock (block, midi);
        midi.clear();
    }
    return audio;
}

// Blocks of silence: what a running host feeds between edits. The feedback path adds a tiny
// offset against denormals, so even silence leaves a trace: instances compared bit for bit must
// have run the same blocks.
void renderSilence (juce::AudioPluginInstance& p, int blocks)
{
    juce::AudioBuffer<float> silence (2, blockSize);
    for (int i = 0; i < blocks; ++i)
    {
        silence.clear();
        render (p, silence);
    }
}

// Every sample, bit for bit; reports the first difference.
::testing::AssertionResult sameBits (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
{
    if (actual.getNumChannels() != expected.getNumChannels() || actual.getNumSamples() != expected.getNumSamples())
        return ::testing::AssertionFailure()
            << "size " << actual.getNumChannels() << "x" << actual.getNumSamples() << ", expected "
            << expected.getNumChannels() << "x" << expected.getNumSamples();
    for (int ch = 0; ch < actual.getNumChannels(); ++ch)
        for (int i = 0; i < actual.getNumSamples(); ++i)
            if (std::memcmp (actual.getReadPointer (ch) + i, expected.getReadPointer (ch) + i, sizeof (float)) != 0)
                return ::testing::AssertionFailure()
                    << "channel " << ch << " sample " << i << ": " << actual.getSample (ch, i) << ", expected "
                    << expected.getSample (ch, i);
    if (actual.getMagnitude (0, actual.getNumSamples()) == 0.0f)
        return ::testing::AssertionFailure() << "both silent: nothing was compared";
    return ::testing::AssertionSuccess();
}

//==============================================================================
// The renderer's output for the sound settings: the processor without any host in between.
class Renderer
{
public:
    static const juce::AudioBuffer<float>& input()
    {
        static const auto audio = noise (3.0, 20240611);
        return audio;
    }

    static const std::optional<juce::AudioBuffer<float>>& output()
    {
        static const auto audio = run();
        return audio;
    }

private:
    // Reads back as the same float whichever way the renderer parses it.
    static juce::String exactText (float value)
    {
        std::ostringstream out;
        out.imbue (std::locale::classic());
        out.precision (17);
        out << static_cast<double> (value);
        return out.str();
    }

    static std::optional<juce::AudioBuffer<float>> run()
    {
        const juce::TemporaryFile dry (".wav"), wet (".wav");
        if (! write (dry.getFile(), input()))
            return std::nullopt;

        juce::StringArray command { paths.renderer.getFullPathName(), "--in",
                                    dry.getFile().getFullPathName(),  "--out",
                                    wet.getFile().getFullPathName(),  "--block",
                                    juce::String (blockSize) };
        for (const auto& [name, value] : soundSettings)
            command.add (juce::String (name) + "=" + exactText (value));

        juce::ChildProcess process;
        if (! process.start (command))
            return std::nullopt;
        const auto log = process.readAllProcessOutput();
        if (! process.waitForProcessToFinish (60000) || process.getExitCode() != 0)
        {
            ADD_FAILURE() << "renderer failed: " << log;
            return std::nullopt;
        }
        return read (wet.getFile());
    }

    static bool write (const juce::File& file, const juce::AudioBuffer<float>& audio)
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer;
        if (auto stream = file.createOutputStream())
            writer.reset (wav.createWriterFor (stream.release(), sampleRate, 2, 32, {}, 0));
        return writer != nullptr && writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }

    static std::optional<juce::AudioBuffer<float>> read (const juce::File& file)
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader;
        if (auto stream = file.createInputStream())
            reader.reset (wav.createReaderFor (stream.release(), true));
        if (reader == nullptr || reader->numChannels != 2 || ! reader->usesFloatingPointData)
            return std::nullopt;
        juce::AudioBuffer<float> audio (2, static_cast<int> (reader->lengthInSamples));
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
        return audio;
    }
};

//==============================================================================
// The files of ours that the process has mapped: proves which build a host really loaded.
juce::StringArray mappedPluginFiles()
{
    juce::StringArray files;
    std::ifstream maps ("/proc/self/maps");
    for (std::string line; std::getline (maps, line);)
    {
        const auto slash = line.find ('/');
        if (slash != std::string::npos && line.find ("QV-Delay ZT") != std::string::npos)
            files.addIfNotAlreadyThere (juce::String (line.substr (slash)));
    }
    return files;
}

// The version an LV2 host reads from the bundle: JUCE's LV2 host does not pass it on.
juce::String lv2ReleaseVersion()
{
    LilvWorld* world = lilv_world_new();
    LilvNode* path = lilv_new_string (world, paths.lv2Bundle.getParentDirectory().getFullPathName().toRawUTF8());
    lilv_world_set_option (world, LILV_OPTION_LV2_PATH, path);
    lilv_world_load_all (world);

    juce::String revision;
    LilvNode* uri = lilv_new_uri (world, paths.lv2Uri.toRawUTF8());
    LilvNode* release = lilv_new_uri (world, "http://usefulinc.com/ns/doap#release");
    LilvNode* revisionKey = lilv_new_uri (world, "http://usefulinc.com/ns/doap#revision");
    if (const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri))
    {
        if (LilvNodes* releases = lilv_plugin_get_value (plugin, release))
        {
            if (LilvNode* text = lilv_world_get (world, lilv_nodes_get_first (releases), revisionKey, nullptr))
            {
                revision = juce::String::fromUTF8 (lilv_node_as_string (text));
                lilv_node_free (text);
            }
            lilv_nodes_free (releases);
        }
    }
    for (auto* node : { path, uri, release, revisionKey })
        lilv_node_free (node);
    lilv_world_free (world);
    return revision;
}

juce::AudioProcessor::BusesLayout layout (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout result;
    result.inputBuses.add (in);
    result.outputBuses.add (out);
    return result;
}

//==============================================================================
class Hosted : public ::testing::TestWithParam<Format>
{
protected:
    const Format& format() const { return GetParam(); }

    std::unique_ptr<juce::AudioPluginInstance> load() { return Host::get().load (format().kind); }

    const juce::File& bundle() const { return format().kind == Kind::vst3 ? paths.vst3Bundle : paths.lv2Bundle; }
};

TEST_P (Hosted, DescribesAStereoDelayEffectFromItsMaker)
{
    const auto description = Host::get().describe (format().kind);
    ASSERT_TRUE (description.has_value()) << "the host found no single plug-in in " << bundle().getFullPathName();

    EXPECT_EQ (description->name, juce::String ("QV-Delay ZT"));
    EXPECT_EQ (description->manufacturerName, juce::String ("Quorvane"));
    EXPECT_EQ (description->category, juce::String (format().category));
    EXPECT_FALSE (description->isInstrument);
    EXPECT_EQ (description->numInputChannels, 2);
    EXPECT_EQ (description->numOutputChannels, 2);
    if (format().kind == Kind::vst3)
        EXPECT_EQ (description->version, juce::String ("1.5.0"));
    else
        EXPECT_EQ (lv2ReleaseVersion(), juce::String ("1.5.0"));

    auto instance = load();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getName(), juce::String ("QV-Delay ZT"));
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());

    // Nothing but the bundles under test, and this format's binary among them: an installed copy
    // of the plug-in must not stand in for the build.
    const auto mapped = mappedPluginFiles();
    EXPECT_FALSE (mapped.isEmpty());
    bool thisBundle = false;
    for (const auto& file : mapped)
    {
        const juce::File f (file);
        EXPECT_TRUE (f.isAChildOf (paths.vst3Bundle) || f.isAChildOf (paths.lv2Bundle)) << file;
        thisBundle = thisBundle || f.isAChildOf (bundle());
    }
    EXPECT_TRUE (thisBundle) << mapped.joinIntoString ("\n");
}

TEST_P (Hosted, AcceptsStereoInAndOutOnly)
{
    using Set = juce::AudioChannelSet;
    const struct
    {
        const char* what;
        juce::AudioProcessor::BusesLayout layout;
        bool accepted;
    } cases[] = {
        { "mono to mono", layout (Set::mono(), Set::mono()), false },
        { "mono to stereo", layout (Set::mono(), Set::stereo()), false },
        { "stereo to mono", layout (Set::stereo(), Set::mono()), false },
        { "5.1 to 5.1", layout (Set::create5point1(), Set::create5point1()), false },
        { "stereo to 5.1", layout (Set::stereo(), Set::create5point1()), false },
        { "no input, stereo out", layout (Set::disabled(), Set::stereo()), format().hostMaySwitchTheInputOff },
        { "stereo to stereo", layout (Set::stereo(), Set::stereo()), true },
    };

    auto instance = load();
    ASSERT_NE (instance, nullptr);
    const auto stereo = layout (Set::stereo(), Set::stereo());
    EXPECT_EQ (instance->getBusesLayout(), stereo) << "the default layout";

    for (const auto& c : cases)
    {
        instance->releaseResources();
        EXPECT_EQ (instance->checkBusesLayoutSupported (c.layout), c.accepted) << c.what;
        EXPECT_EQ (instance->setBusesLayout (c.layout), c.accepted) << c.what;
        EXPECT_EQ (instance->getBusesLayout(), c.accepted ? c.layout : stereo) << "after " << c.what;
    }

    // After all the refusals it must sound exactly like an instance that never saw one.
    instance->prepareToPlay (sampleRate, blockSize);
    EXPECT_EQ (instance->getTotalNumInputChannels(), 2);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);
    auto fresh = load();
    ASSERT_NE (fresh, nullptr);
    applySettings (*instance);
    applySettings (*fresh);
    const auto input = noise (0.5, 7);
    EXPECT_TRUE (sameBits (render (*instance, input), render (*fresh, input)));
}

TEST_P (Hosted, ListsThe36ParametersInOrderAsMusiciansReadThem)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    const auto parameters = ours (*instance);
    ASSERT_EQ (parameters.size(), numParameters) << "the host sees: "
                                                 << [&]
    {
        juce::StringArray names;
        for (auto* parameter : instance->getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
                names.add (hosted->getParameterID() + " '" + parameter->getName (1024) + "'");
        return names.joinIntoString (", ");
    }();

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.name);
        auto* parameter = parameters[i];
        EXPECT_EQ (dynamic_cast<juce::HostedAudioProcessorParameter&> (*parameter).getParameterID(),
                   storedIdentity (format().kind, i))
            << "the identity sessions store";
        EXPECT_EQ (parameter->getName (1024), juce::String (expected.title));
        EXPECT_EQ (parameter->getDefaultValue(), expected.defaultValue);
        EXPECT_EQ (parameter->getValue(), expected.defaultValue) << "of a fresh instance";
        EXPECT_EQ (parameter->isDiscrete(), expected.isSwitch);
        if (expected.isSwitch)
            EXPECT_EQ (parameter->getNumSteps(), 2);
        // JUCE's LV2 host has no notion of automation.
        if (format().kind == Kind::vst3)
            EXPECT_EQ (parameter->isAutomatable(), i < 34);
    }
}

TEST_P (Hosted, ShowsTheEditorsTextsAndReadsTypedValues)
{
    if (! format().hostShowsPluginTexts)
        GTEST_SKIP() << format().name << " hosts format values themselves";

    auto instance = load();
    ASSERT_NE (instance, nullptr);
    struct Case
    {
        const char* parameter;
        float value;
        const char* text;
    };
    const Case shown[] = {
        { "fOnButton", 1.0f, "On" },
        { "fOnButton", 0.0f, "Off" },
        { "fDelayLeft", 0.35f, "350.0ms" },
        { "fPreDelayRight", 0.03f, "30.0ms" },
        { "fFeedbackLeft", 0.5f, "50.0 %" },
        { "fMixRight", 0.25f, "25.0 %" },
        { "fOutputLeft", 0.75f, "6.0db" },
        { "fOutputRight", 0.0f, "-12.0db" },
        { "fFilterFreqLeft", 1.0f, "100.0 %" },
        { "fVolDb", 0.125f, "0.13" },
    };
    for (const auto& c : shown)
        EXPECT_EQ (findParameter (*instance, c.parameter)->getText (c.value, 1024), juce::String (c.text))
            << c.parameter << " at " << c.value;

    // The delay reads as a note value while synced, as the editor shows it.
    auto* delay = findParameter (*instance, "fDelayLeft");
    findParameter (*instance, "fDelaySyncButton")->setValueNotifyingHost (1.0f);
    EXPECT_EQ (delay->getText (0.5f, 1024), juce::String ("1/8"));
    findParameter (*instance, "fDelayTripletButton")->setValueNotifyingHost (1.0f);
    EXPECT_EQ (delay->getText (0.5f, 1024), juce::String ("1/8T"));
    EXPECT_EQ (delay->getText (1.0f, 1024), juce::String ("1/1T"));

    // Typed texts, with or without their units; a text with no number leaves the value alone.
    const Case typed[] = {
        { "fDelayRight", 0.35f, "350" },
        { "fDelayRight", 0.35f, "350.0ms" },
        { "fDelayRight", 0.5f, "0.5 s" },
        { "fFeedbackRight", 0.5f, "50 %" },
        { "fMixLeft", 0.8f, "80" },
        { "fOutputLeft", 0.75f, "6.0db" },
        { "fOutputLeft", 0.25f, "-6 dB" },
        { "fOutputLeft", 1.0f, "+30 dB" },
        { "fPingPongModeButton", 1.0f, "On" },
        { "fPingPongModeButton", 0.0f, "off" },
        { "fDelayRight", 7.0f / 12.0f, "1/8" },
        { "fFeedbackLeft", 0.5f, "plenty" },
    };
    findParameter (*instance, "fFeedbackLeft")->setValueNotifyingHost (0.5f);
    for (const auto& c : typed)
        EXPECT_NEAR (findParameter (*instance, c.parameter)->getValueForText (c.text), c.value, 1.0e-6)
            << c.parameter << " typed as '" << c.text << "'";
    EXPECT_EQ (delay->getText (delay->getValueForText ("1/16"), 1024), juce::String ("1/16T"));

    auto* mixLeft = findParameter (*instance, "fMixLeft");
    EXPECT_EQ (mixLeft->getCurrentValueAsText(), juce::String ("50.0 %"));
    mixLeft->setValueNotifyingHost (0.25f);
    EXPECT_EQ (mixLeft->getCurrentValueAsText(), juce::String ("25.0 %"));
}

std::unique_ptr<juce::XmlElement> bankDocument (Kind kind, juce::AudioPluginInstance& p);

// A host's automation line between a switch's two states sets it at the nearer one; the
// processor reads a switch as on only at exactly 1.0.
TEST_P (Hosted, SwitchesTakeTheNearerOfTheirTwoStates)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    auto* power = findParameter (*instance, "fOnButton");
    for (const auto& [sent, state] : { std::pair { 0.7f, 1.0 }, { 0.3f, 0.0 }, { 0.5f, 1.0 }, { 0.999f, 1.0 } })
    {
        power->setValueNotifyingHost (sent);
        renderSilence (*instance, 1);
        const auto bank = bankDocument (format().kind, *instance);
        ASSERT_NE (bank, nullptr);
        EXPECT_EQ (bank->getDoubleAttribute ("fOnButton0"), state) << "sent " << sent;
    }
}

// VST3 hosts select the bank's programs; an LV2 host has presets only, from the presets bundle
// (FactoryPresetsAreListedAndApplyToTheCurrentProgramAlone), so without it lists none.
TEST_P (Hosted, OffersTheBankOf128Programs)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    if (format().kind == Kind::lv2)
    {
        EXPECT_EQ (instance->getNumPrograms(), 0) << "no presets but those of the presets bundle";
        return;
    }
    ASSERT_EQ (instance->getNumPrograms(), 128);
    EXPECT_EQ (instance->getProgramName (0), juce::String ("Default"));
    EXPECT_EQ (instance->getProgramName (1), juce::String ("Slapback"));
    // Past the factory programs, where the values are the defaults.
    for (int i = 28; i < 128; ++i)
        EXPECT_EQ (instance->getProgramName (i), juce::String ("Default")) << "program " << i;

    // Each program keeps its own values. A second instance that never changes program but is
    // given the same values directly, block for block, must sound the same throughout.
    auto reference = load();
    ASSERT_NE (reference, nullptr);
    auto* mixLeft = findParameter (*instance, "fMixLeft");
    auto* feedbackLeft = findParameter (*instance, "fFeedbackLeft");
    auto* referenceMix = findParameter (*reference, "fMixLeft");
    auto* referenceFeedback = findParameter (*reference, "fFeedbackLeft");
    ASSERT_TRUE (mixLeft != nullptr && feedbackLeft != nullptr && referenceMix != nullptr
                 && referenceFeedback != nullptr);
    const auto both = [&] (auto&& step)
    {
        step (*instance);
        step (*reference);
    };
    const auto hostShows = [&] (float mix, float feedback, const char* when)
    {
        if (format().hostSeesValuesThePluginChanges)
        {
            EXPECT_EQ (mixLeft->getValue(), mix) << when;
            EXPECT_EQ (feedbackLeft->getValue(), feedback) << when;
        }
    };
    const auto referenceGets = [&] (float mix, float feedback)
    {
        referenceMix->setValueNotifyingHost (mix);
        referenceFeedback->setValueNotifyingHost (feedback);
    };

    instance->setCurrentProgram (30);
    EXPECT_EQ (instance->getCurrentProgram(), 30);
    both ([] (auto& p) { renderSilence (p, 1); });
    mixLeft->setValueNotifyingHost (0.8f);
    feedbackLeft->setValueNotifyingHost (0.25f);
    referenceGets (0.8f, 0.25f);
    both ([] (auto& p) { renderSilence (p, 1); });

    instance->setCurrentProgram (40);
    EXPECT_EQ (instance->getCurrentProgram(), 40);
    referenceGets (0.5f, 0.0f);
    both ([] (auto& p) { renderSilence (p, 1); });
    hostShows (0.5f, 0.0f, "program 40 is untouched");
    const auto first = noise (0.5, 3);
    EXPECT_TRUE (sameBits (render (*instance, first), render (*reference, first))) << "program 40 plays other values";

    instance->setCurrentProgram (30);
    referenceGets (0.8f, 0.25f);
    both ([] (auto& p) { renderSilence (p, 1); });
    hostShows (0.8f, 0.25f, "program 30 kept its values");
    const auto second = noise (0.5, 4);
    EXPECT_TRUE (sameBits (render (*instance, second), render (*reference, second))) << "program 30 lost its values";
}

TEST_P (Hosted, StateRestoredIntoAFreshInstanceSoundsTheSame)
{
    auto source = load();
    ASSERT_NE (source, nullptr);
    source->setCurrentProgram (50);
    renderSilence (*source, 1);
    applySettings (*source);
    const auto input = noise (3.0, 99);
    // The first block also delivers the settings: LV2 passes them only while processing.
    const auto sourceOutput = render (*source, input);

    juce::MemoryBlock state;
    source->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    // Same blocks as the source: one of silence at the defaults, then the state.
    auto copy = load();
    ASSERT_NE (copy, nullptr);
    renderSilence (*copy, 1);
    copy->setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    EXPECT_TRUE (sameBits (render (*copy, input), sourceOutput));
    // Asked after processing: an LV2 plug-in reports values only while it runs.
    EXPECT_EQ (hostValues (*copy), hostValues (*source)) << "the values a host shows after loading the state";
    if (format().hostReadsCurrentProgram)
        EXPECT_EQ (copy->getCurrentProgram(), source->getCurrentProgram());

    // Saved again, nothing was lost or added on the way.
    juce::MemoryBlock again;
    copy->getStateInformation (again);
    EXPECT_TRUE (again == state);
}

TEST_P (Hosted, SoundsExactlyLikeTheRenderer)
{
    const auto& expected = Renderer::output();
    ASSERT_TRUE (expected.has_value()) << "no output from " << paths.renderer.getFullPathName();

    auto instance = load();
    ASSERT_NE (instance, nullptr);
    applySettings (*instance);
    EXPECT_TRUE (sameBits (render (*instance, Renderer::input()), *expected));
}

TEST_P (Hosted, KeepsItsSettingsWhenPreparedAgain)
{
    // A host that changes the sample rate and back while the settings are in place.
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    applySettings (*instance);
    renderSilence (*instance, 1);
    const auto shown = hostValues (*instance);

    instance->releaseResources();
    instance->prepareToPlay (44100.0, 512);
    instance->releaseResources();
    instance->prepareToPlay (sampleRate, blockSize);
    EXPECT_EQ (hostValues (*instance), shown);

    auto reference = load();
    ASSERT_NE (reference, nullptr);
    applySettings (*reference);
    if (! format().preparingMakesANewInstance)
        renderSilence (*reference, 1);
    const auto input = noise (1.0, 5);
    EXPECT_TRUE (sameBits (render (*instance, input), render (*reference, input)));
}

// VST3 wants a new setup only while inactive, and JUCE's host keeps to that; hosts that send one
// while active (the component is asked directly here) must still get delays at the new rate.
void setUpWhileActive (juce::AudioPluginInstance& p, double rate)
{
    using namespace Steinberg;
    auto* component = static_cast<Vst::IComponent*> (p.getPlatformSpecificData());
    Vst::IAudioProcessor* processor = nullptr;
    ASSERT_EQ (component->queryInterface (Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor)), kResultOk);
    Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, blockSize, rate };
    EXPECT_EQ (processor->setupProcessing (setup), kResultOk);
    processor->release();
}

TEST_P (Hosted, ANewRateSetWhileActiveReachesTheDelays)
{
    if (format().kind != Kind::vst3)
        GTEST_SKIP() << "an LV2 instance's rate is fixed when the host makes it";
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    instance->releaseResources();
    instance->prepareToPlay (44100.0, blockSize);
    setUpWhileActive (*instance, sampleRate);
    auto reference = load();
    ASSERT_NE (reference, nullptr);
    applySettings (*instance);
    applySettings (*reference);
    const auto input = noise (1.0, 11);
    EXPECT_TRUE (sameBits (render (*instance, input), render (*reference, input)));
}

// A factory preset applied as each format's host applies its own preset files: a .vstpreset
// through the VST3 preset reader, an LV2 preset from the preset bundle through lilv (JUCE's LV2
// host lists the presets as its programs).
bool applyFactoryPreset (Kind kind, juce::AudioPluginInstance& p, const juce::String& name)
{
    if (kind == Kind::vst3)
    {
        juce::MemoryBlock data;
        const auto file = paths.presets.getChildFile ("vst3/Quorvane/QV-Delay ZT/" + name + ".vstpreset");
        return file.loadFileAsData (data) && juce::VST3PluginFormat::setStateFromVSTPresetFile (&p, data);
    }
    for (int i = 0; i < p.getNumPrograms(); ++i)
        if (p.getProgramName (i) == name)
        {
            p.setCurrentProgram (i);
            return true;
        }
    return false;
}

// The preset's values, from its program document as the renderer loads it.
std::vector<float> presetValues (const juce::File& program)
{
    juce::MemoryBlock data;
    program.loadFileAsData (data);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (data.getData(), static_cast<int> (data.getSize()));
    std::vector<float> values;
    for (const auto& parameter : expectedParameters)
        values.push_back (xml == nullptr ? -1.0f : static_cast<float> (xml->getDoubleAttribute (parameter.name, -1.0)));
    return values;
}

// The plug-in's own bank document inside the state a host stores: JUCE's VST3 host keeps the
// component's state in base64, JUCE's LV2 host the plug-in's state string in Turtle.
std::unique_ptr<juce::XmlElement> bankDocument (Kind kind, juce::AudioPluginInstance& p)
{
    juce::MemoryBlock state, bank;
    p.getStateInformation (state);
    if (kind == Kind::vst3)
    {
        const auto host = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
        const auto* component = host != nullptr ? host->getChildByName ("IComponent") : nullptr;
        if (component == nullptr || ! bank.fromBase64Encoding (component->getAllSubText()))
            return {};
    }
    else
    {
        const auto turtle = state.toString().fromFirstOccurrenceOf (":StateString>", false, false);
        if (! bank.fromBase64Encoding (
                turtle.fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false)))
            return {};
    }
    return juce::AudioProcessor::getXmlFromBinary (bank.getData(), static_cast<int> (bank.getSize()));
}

// A session a host saved with release 1.5.0 (fixtures/README.md): the state JUCE's host stored,
// and each parameter's identity as the host stores it, with the name and value it showed.
std::unique_ptr<juce::XmlElement> savedSession (Kind kind)
{
    return juce::XmlDocument::parse (
        juce::File (QV_SESSION_FIXTURES)
            .getChildFile (kind == Kind::vst3 ? "session-1.5.0-vst3.xml" : "session-1.5.0-lv2.xml"));
}

// Every identity a 1.5.0 session stored still names the same parameter: the state loads with the
// values the host showed then, and automation sent by identity reaches the parameter of that name.
TEST_P (Hosted, LoadsASessionSavedWithRelease150Unchanged)
{
    const auto session = savedSession (format().kind);
    ASSERT_NE (session, nullptr);
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    juce::MemoryBlock state;
    ASSERT_TRUE (state.fromBase64Encoding (session->getChildElementAllSubText ("state", {})));
    instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    renderSilence (*instance, 1);

    std::map<juce::String, juce::AudioProcessorParameter*> byIdentity;
    for (auto* parameter : instance->getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            byIdentity[hosted->getParameterID()] = parameter;

    int stored = 0;
    for (auto* saved : session->getChildWithTagNameIterator ("parameter"))
    {
        const auto identity = saved->getStringAttribute ("identity");
        const auto name = saved->getStringAttribute ("name");
        SCOPED_TRACE (identity + " (" + name + ")");
        ++stored;
        auto* parameter = byIdentity[identity];
        ASSERT_NE (parameter, nullptr) << "no parameter of the stored identity";
        EXPECT_EQ (parameter->getValue(), static_cast<float> (saved->getDoubleAttribute ("value")));

        const float automated = 0.0625f * static_cast<float> (stored % 16);
        parameter->setValueNotifyingHost (automated);
        renderSilence (*instance, 1);
        const auto bank = bankDocument (format().kind, *instance);
        ASSERT_NE (bank, nullptr);
        const bool isSwitch = name.contains ("Button");
        EXPECT_EQ (static_cast<float> (bank->getDoubleAttribute (name + "0", -1.0)),
                   isSwitch ? (automated >= 0.5f ? 1.0f : 0.0f) : automated)
            << "automation by the stored identity reaches another parameter";
    }
    EXPECT_EQ (stored, numParameters);
}

// Whether every attribute but those of `program` is as it was, in the same order.
bool onlyProgramDiffers (const juce::XmlElement& before, const juce::XmlElement& after, int program)
{
    if (before.getNumAttributes() != after.getNumAttributes() || before.getNumAttributes() < 4737)
        return false;
    for (int a = 0; a < before.getNumAttributes(); ++a)
    {
        const auto name = before.getAttributeName (a);
        const auto digits = name.substring (name.trimCharactersAtEnd ("0123456789").length());
        if (name != after.getAttributeName (a)
            || ((digits.isEmpty() || digits.getIntValue() != program)
                && before.getAttributeValue (a) != after.getAttributeValue (a)))
            return false;
    }
    return true;
}

TEST_P (Hosted, FactoryPresetsAreListedAndApplyToTheCurrentProgramAlone)
{
    if (paths.presets == juce::File())
        GTEST_SKIP() << "no --presets given";
    const auto programs =
        paths.presets.getChildFile ("renderer").findChildFiles (juce::File::findFiles, false, "*.qvp");
    ASSERT_GE (programs.size(), 24);
    juce::StringArray presetNames;
    for (const auto& program : programs)
        presetNames.add (program.getFileNameWithoutExtension());
    presetNames.sort (false);

    const auto input = noise (0.5, 7);
    auto plain = load();
    ASSERT_NE (plain, nullptr);
    // VST3: the bank's programs, "Default" and then the factory sounds; LV2: the presets alone.
    juce::StringArray listed;
    const bool vst3 = format().kind == Kind::vst3;
    for (int i = vst3 ? 1 : 0; i < (vst3 ? 1 + programs.size() : plain->getNumPrograms()); ++i)
        listed.add (plain->getProgramName (i));
    listed.sort (false);
    EXPECT_EQ (listed, presetNames);
    if (vst3)
    {
        EXPECT_EQ (plain->getNumPrograms(), 128);
        EXPECT_EQ (plain->getProgramName (0), "Default");
        EXPECT_EQ (plain->getProgramName (1 + programs.size()), "Default");
    }
    renderSilence (*plain, 1);
    const auto defaultOutput = render (*plain, input);
    plain.reset();

    for (const auto& program : programs)
    {
        const auto name = program.getFileNameWithoutExtension();
        SCOPED_TRACE (name);
        auto instance = load();
        ASSERT_NE (instance, nullptr);
        renderSilence (*instance, 1);
        const auto before = bankDocument (format().kind, *instance);
        ASSERT_TRUE (applyFactoryPreset (format().kind, *instance, name));
        // Asked after processing: an LV2 plug-in reports values only while it runs.
        renderSilence (*instance, 1);
        EXPECT_EQ (hostValues (*instance), presetValues (program));
        const auto after = bankDocument (format().kind, *instance);
        ASSERT_TRUE (before != nullptr && after != nullptr);
        EXPECT_TRUE (onlyProgramDiffers (*before, *after, 0)) << "the other 127 programs as they were";
        EXPECT_EQ (after->getStringAttribute ("ProgramName0"), name);
        EXPECT_FALSE (sameBits (render (*instance, input), defaultOutput)) << "the preset changes nothing";
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, Hosted, ::testing::ValuesIn (formats),
                          [] (const ::testing::TestParamInfo<Format>& info) { return std::string (info.param.name); });
} // namespace
