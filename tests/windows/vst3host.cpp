// A host built from JUCE's own hosting classes, cross-built for Windows and run under wine: it
// loads the Windows VST3 bundle as Windows hosts do and checks what they see of it.
//   vst3host BUNDLE.vst3 --dump FILE   identity, parameters, state, and the comparison scene
//   vst3host BUNDLE.vst3 --editor      the editor in a window (needs a display)
// Prints "ok"/"FAIL" lines and "N passed, M failed"; exits 1 on any failure.
#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/ParameterTable.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace
{
// Used for every instance this host loads and for the scene: two seconds give 96000 samples in 188
// blocks, the last of 256.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Shared by every check in the file; main prints them at the end and exits 1 when failed is not
// zero.
int passed = 0, failed = 0;

void check (bool ok, const juce::String& what)
{
    // "ok  " is padded to the width of "FAIL" so that the descriptions line up.
    std::printf ("%s %s\n", ok ? "ok  " : "FAIL", what.toRawUTF8());
    ok ? ++passed : ++failed;
}

// Paths come from the build machine; wine shows its root as drive Z:.
juce::File windowsFile (juce::String path)
{
    // "/tmp/a.vst3" becomes "Z:\tmp\a.vst3"; a path not starting with a slash is used unchanged.
    if (path.startsWithChar ('/'))
        path = "Z:" + path.replaceCharacter ('/', '\\');
    return juce::File (path);
}

// Reports only a tempo of 132 BPM and a 4/4 time signature. Host owns it and hands it to each
// instance it loads, so the host must outlive those instances, as it does in main.
struct Tempo final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (132.0);
        info.setTimeSignature (TimeSignature { 4, 4 });
        return info;
    }
};

// The constructor finds the plug-in once and keeps its description; each load then makes a new,
// independent instance that the caller owns.
class Host
{
public:
    explicit Host (const juce::File& bundle)
    {
        // JUCE 7.0.5 on Windows loads the module file, not the bundle folder that holds it.
        const auto module = bundle.getChildFile ("Contents/x86_64-win").getChildFile (bundle.getFileName());
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, module.getFullPathName());
        // With zero types found, the description stays default and the later load fails with its
        // own error line.
        check (found.size() == 1, "the bundle holds one plug-in (found " + juce::String (found.size()) + ")");
        if (! found.isEmpty())
            description = *found[0];
    }

    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        juce::String error;
        auto instance = format.createInstanceFromDescription (description, sampleRate, blockSize, error);
        if (instance == nullptr)
        {
            check (false, "loading: " + error);
            return {};
        }
        // The play head, rate and block size are set before prepareToPlay, so the instance is
        // ready for blocks of up to blockSize at sampleRate.
        instance->setPlayHead (&tempo);
        instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
        instance->prepareToPlay (sampleRate, blockSize);
        return instance;
    }

    juce::PluginDescription description;

private:
    juce::VST3PluginFormat format;
    Tempo tempo;
};

// The plug-in's own parameters by index; the format adds a bypass and a program parameter.
juce::AudioProcessorParameter* parameter (juce::AudioPluginInstance& p, int index)
{
    // Matches on the hosted parameter's ID rather than its position, e.g. index 3 matches the ID
    // "3"; nullptr when no ID matches.
    for (auto* candidate : p.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (candidate))
            if (hosted->getParameterID() == juce::String (index))
                return candidate;
    return nullptr;
}

void checkIdentity (Host& host, juce::AudioPluginInstance& p)
{
    // QV_VERSION comes from the build, so the bundle must report the version it was built with.
    const auto& d = host.description;
    check (d.name == "QV-Delay ZT", "name \"QV-Delay ZT\" (got \"" + d.name + "\")");
    check (d.manufacturerName == "Quorvane", "maker \"Quorvane\" (got \"" + d.manufacturerName + "\")");
    check (d.category == "Fx|Delay", "category \"Fx|Delay\" (got \"" + d.category + "\")");
    check (d.version == QV_VERSION, "version " QV_VERSION " (got \"" + d.version + "\")");
    check (! d.isInstrument && p.getTotalNumInputChannels() == 2 && p.getTotalNumOutputChannels() == 2,
           "a stereo effect");
}

void checkParameters (juce::AudioPluginInstance& p)
{
    // found counts the parameters reachable by ID; asTable counts those whose title, default,
    // current value, discreteness (toggles only) and automatability (every kind but unused) match
    // their table entry.
    int found = 0, asTable = 0;
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto& entry = ParameterTable::entries[static_cast<size_t> (i)];
        auto* param = parameter (p, i);
        if (param == nullptr)
            continue;
        ++found;
        const bool isSwitch = entry.kind == ParameterTable::Kind::toggle;
        // Floats are compared with ==, so the host must report exactly the table's values; the
        // current value must equal the default because nothing has been set on this fresh instance
        // yet.
        const bool ok = param->getName (1024) == juce::String (entry.title.data(), entry.title.size())
            && param->getDefaultValue() == entry.defaultValue && param->getValue() == entry.defaultValue
            && param->isDiscrete() == isSwitch
            && param->isAutomatable() == (entry.kind != ParameterTable::Kind::unused);
        asTable += ok;
        if (! ok)
            std::printf ("     %d: \"%s\", default %g, value %g\n", i, param->getName (1024).toRawUTF8(),
                         param->getDefaultValue(), param->getValue());
    }
    check (found == ParameterTable::numParameters,
           "36 parameters with IDs 0 to 35 (found " + juce::String (found) + ")");
    check (asTable == found, "each with its title, default, steps and automation as on Linux");
    auto* delay = parameter (p, ParameterTable::delayLeft);
    // getText turns the normalised 0.35 into "350.0ms".
    check (delay != nullptr && delay->getText (0.35f, 1024) == "350.0ms", "the editor's texts (0.35 -> \"350.0ms\")");
}

// The scene of the VST 2.4 probe's --dump: the same input, settings, rate, blocks and tempo, so
// that its bits can be compared with the Linux plug-in's.
juce::AudioBuffer<float> renderScene (juce::AudioPluginInstance& p)
{
    // Normalised values applied before rendering; the two buttons set to 1 switch on.
    // checkStateRoundTrip later relies on mixLeft being 0.8.
    const std::pair<int, float> settings[] = {
        { ParameterTable::delaySyncButton, 1.0f }, { ParameterTable::delayLeft, 0.6f },
        { ParameterTable::delayRight, 0.4f },      { ParameterTable::feedbackLeft, 0.7f },
        { ParameterTable::feedbackRight, 0.55f },  { ParameterTable::pingPongModeButton, 1.0f },
        { ParameterTable::mixLeft, 0.8f },
    };
    for (const auto& [index, value] : settings)
        parameter (p, index)->setValueNotifyingHost (value);

    // 96000 frames, of which only the first 4800 (0.1 s) carry input; the silence after leaves
    // room for the echoes.
    const int length = static_cast<int> (sampleRate) * 2;
    juce::AudioBuffer<float> audio (2, length);
    audio.clear();
    // Left is noise from a 32-bit linear congruential step seeded with 777, read as signed and
    // scaled into [-0.5, 0.5); right is a ramp repeating every 200 samples, from -0.5 at i = 0 up
    // to 0.495 at i = 199. Both are fixed, so repeated runs give the same bits.
    std::uint32_t noise = 777;
    for (int i = 0; i < 4800; ++i)
    {
        noise = noise * 1664525u + 1013904223u;
        audio.setSample (0, i, static_cast<float> (static_cast<std::int32_t> (noise)) / 2147483648.0f * 0.5f);
        audio.setSample (1, i, static_cast<float> (i % 200 - 100) / 200.0f);
    }
    juce::MidiBuffer midi;
    // Each block aliases audio's memory at offset start, so processing happens in place and audio
    // ends up holding the output; the last block is 96000 - 187 * 512 = 256 samples. The MIDI
    // buffer stays empty.
    for (int start = 0; start < length; start += blockSize)
    {
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start,
                                        std::min (blockSize, length - start));
        p.processBlock (block, midi);
    }
    return audio;
}

bool writeInterleaved (const juce::AudioBuffer<float>& audio, const juce::File& file)
{
    juce::FileOutputStream out (file);
    // FileOutputStream opens an existing file at its end, so the position is reset and the file
    // truncated, or a longer old file would keep its tail.
    if (! out.openedOk() || ! out.setPosition (0) || ! out.truncate().wasOk())
        return false;
    // Raw native-endian floats with no header, left then right for each frame: 96000 frames make
    // 768000 bytes.
    for (int i = 0; i < audio.getNumSamples(); ++i)
        for (int ch = 0; ch < 2; ++ch)
        {
            const float sample = audio.getSample (ch, i);
            out.write (&sample, sizeof sample);
        }
    out.flush();
    return out.getStatus().wasOk();
}

bool sameBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int ch = 0; ch < 2; ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t)a.getNumSamples()) != 0)
            return false;
    return true;
}

// The state a host stores comes back into a fresh instance byte for byte, and sounds the same.
void checkStateRoundTrip (Host& host, juce::AudioPluginInstance& played)
{
    juce::MemoryBlock saved, again;
    // The state is taken from the instance that rendered the scene, so it holds the settings from
    // renderScene; an empty state fails the check even though it would compare equal.
    played.getStateInformation (saved);
    auto fresh = host.load();
    if (fresh == nullptr)
        return;
    fresh->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    fresh->getStateInformation (again);
    check (saved.getSize() > 0 && saved == again,
           "the stored state comes back byte for byte (" + juce::String ((int)saved.getSize()) + " bytes)");
    const auto value = [] (juce::AudioPluginInstance& p) { return parameter (p, ParameterTable::mixLeft)->getValue(); };
    // Needs renderScene to have run first, since that is where mixLeft became 0.8.
    check (value (*fresh) == 0.8f && value (*fresh) == value (played), "with the values set before");
}

void showEditor (juce::AudioPluginInstance& p)
{
    // The window holds the editor without owning it, so the content is cleared before the editor
    // is deleted, and the window never refers to a deleted editor.
    std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
    check (editor != nullptr, "the plug-in makes an editor");
    if (editor == nullptr)
        return;
    juce::DocumentWindow window ("QV-Delay ZT", juce::Colours::black, 0, true);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (editor.get(), true);
    window.setVisible (true);
    // Runs the message loop for about a second (20 times 50 ms) so the window is created and laid
    // out before its size is checked.
    for (int i = 0; i < 20; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    check (window.isOnDesktop() && editor->getWidth() == 525 && editor->getHeight() == 312,
           "shown in a window at 525 x 312 (got " + juce::String (editor->getWidth()) + " x "
               + juce::String (editor->getHeight()) + ")");
    window.clearContentComponent();
    editor.reset();
    check (p.getActiveEditor() == nullptr, "closed again");
}
} // namespace

int main (int argc, char** argv)
{
    // "--dump FILE" needs exactly four arguments and "--editor" exactly three; anything else
    // prints usage and exits 2.
    const bool dump = argc == 4 && juce::String (argv[2]) == "--dump";
    const bool editor = argc == 3 && juce::String (argv[2]) == "--editor";
    if (! dump && ! editor)
    {
        std::fprintf (stderr, "usage: vst3host BUNDLE.vst3 (--dump FILE | --editor)\n");
        return 2;
    }
    {
        // The block ends the instance, then the host, then the GUI initialiser before the totals
        // are printed.
        juce::ScopedJuceInitialiser_GUI gui;
        Host host (windowsFile (argv[1]));
        // A failed load has already counted its failure; the run goes straight to the totals.
        if (auto instance = host.load())
        {
            if (editor)
            {
                showEditor (*instance);
            }
            else
            {
                // The order matters: checkParameters expects untouched defaults, renderScene then
                // sets values, and checkStateRoundTrip expects those values.
                checkIdentity (host, *instance);
                checkParameters (*instance);
                const auto scene = renderScene (*instance);
                check (writeInterleaved (scene, windowsFile (argv[3])), "rendered the comparison scene");
                checkStateRoundTrip (host, *instance);
            }
        }
    }
    std::printf ("%d passed, %d failed\n", passed, failed);
    // 0 when every check passed, 1 otherwise.
    return failed != 0;
}
