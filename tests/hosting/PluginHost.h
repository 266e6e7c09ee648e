#pragma once

// What the hosting tests share: where the built binaries are and one set of format objects.
#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace qvhost
{
// Where the binaries under test are: given on the command line by CTest.
struct Paths
{
    juce::File vst3Bundle, lv2Bundle, renderer;
    juce::String lv2Uri;
    juce::File presets; // the generated factory presets, when given
};

extern Paths paths;

inline constexpr double sampleRate = 48000.0;
inline constexpr int blockSize = 256;

enum class Kind
{
    vst3,
    lv2
};

// The format objects, made once in main: the LV2 one holds the lilv world, and plug-in modules
// must unload before the framework shuts down.
class Host
{
public:
    Host()
    {
        juce::FileSearchPath lv2Path (paths.lv2Bundle.getParentDirectory().getFullPathName());
        if (paths.presets != juce::File())
            lv2Path.add (paths.presets.getChildFile ("lv2"));
        lv2.searchPathsForPlugins (lv2Path, false, false);
    }

    static Host& get()
    {
        jassert (current != nullptr);
        return *current;
    }

    static inline Host* current = nullptr;

    std::optional<juce::PluginDescription> describe (Kind kind)
    {
        juce::OwnedArray<juce::PluginDescription> found;
        if (kind == Kind::vst3)
            vst3.findAllTypesForFile (found, paths.vst3Bundle.getFullPathName());
        else
            lv2.findAllTypesForFile (found, paths.lv2Uri);
        if (found.size() != 1)
            return std::nullopt;
        return *found[0];
    }

    // Created and prepared at the test rate and block size, as a host does before playing.
    std::unique_ptr<juce::AudioPluginInstance> load (Kind kind)
    {
        const auto description = describe (kind);
        if (! description)
        {
            ADD_FAILURE() << "no plug-in found";
            return {};
        }
        juce::String error;
        auto& format = kind == Kind::vst3 ? static_cast<juce::AudioPluginFormat&> (vst3) : lv2;
        auto instance = format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
        if (instance == nullptr)
        {
            ADD_FAILURE() << "loading failed: " << error;
            return {};
        }
        instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
        instance->prepareToPlay (sampleRate, blockSize);
        return instance;
    }

private:
    juce::VST3PluginFormat vst3;
    juce::LV2PluginFormat lv2;
};

// The identity a host stores for one of our parameters, as every release has had it: VST3's
// parameter ID is the index, LV2's property is the plug-in's URI and ":p" with two digits (which
// JUCE's LV2 host shows after "des:").
inline juce::String storedIdentity (Kind kind, int index)
{
    return kind == Kind::vst3 ? juce::String (index)
                              : "des:" + paths.lv2Uri + ":p" + juce::String (index).paddedLeft ('0', 2);
}

// The index a host's parameter stands for, by that identity in either format; -1 for the
// formats' own.
inline int indexOfStoredIdentity (const juce::AudioProcessorParameter& parameter)
{
    const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter);
    for (int i = 0; hosted != nullptr && i < 36; ++i)
        for (const auto kind : { Kind::vst3, Kind::lv2 })
            if (hosted->getParameterID() == storedIdentity (kind, i))
                return i;
    return -1;
}
} // namespace qvhost
