// Entry point of the hosting tests: the binaries under test come from the command line.
#include "PluginHost.h"

#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

namespace qvhost
{
// Defines the paths that PluginHost.h declares extern; parseArguments fills them before any test
// or Host reads them.
Paths paths;
}

using namespace qvhost;

namespace
{
// Reads the arguments as key and value pairs after the program name; an unpaired last argument is
// ignored, and a repeated key keeps its last value. It runs after InitGoogleTest, which takes the
// gtest options it recognises out of argv.
bool parseArguments (int argc, char** argv)
{
    std::map<std::string, juce::String> values;
    for (int i = 1; i + 1 < argc; i += 2)
        values[argv[i]] = juce::String::fromUTF8 (argv[i + 1]);

    paths.vst3Bundle = juce::File (values["--vst3"]);
    paths.lv2Bundle = juce::File (values["--lv2"]);
    paths.renderer = juce::File (values["--renderer"]);
    paths.lv2Uri = values["--lv2-uri"];
    // When the option is absent, presets stays a default File, which Host and the preset test
    // compare against.
    if (values.count ("--presets") != 0)
        paths.presets = juce::File (values["--presets"]);

    // Every problem is printed before returning, so a single run reports all missing paths at
    // once.
    bool ok = true;
    for (const auto& [what, file] : { std::pair ("--vst3", paths.vst3Bundle), std::pair ("--lv2", paths.lv2Bundle),
                                      std::pair ("--renderer", paths.renderer) })
    {
        if (! file.exists())
        {
            std::cerr << "plugin_host_test: " << what << " '" << file.getFullPathName() << "' does not exist\n";
            ok = false;
        }
    }
    if (paths.lv2Uri.isEmpty())
    {
        std::cerr << "plugin_host_test: --lv2-uri is missing\n";
        ok = false;
    }
    return ok;
}
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    if (! parseArguments (argc, argv))
    {
        std::cerr
            << "usage: plugin_host_test --vst3 BUNDLE --lv2 BUNDLE --lv2-uri URI --renderer QVRENDER [--presets DIR]\n"
               "                        [gtest options]\n";
        return 2;
    }

    // The LV2 host also searches ~/.lv2, where an installed copy would shadow the build: give it
    // an empty home.
    const juce::TemporaryFile home;
    home.getFile().createDirectory();
    setenv ("HOME", home.getFile().getFullPathName().toRawUTF8(), 1);

    // The host classes and editors need the message manager running, and it must outlive the Host
    // below.
    juce::ScopedJuceInitialiser_GUI messageManager;
    int result = 0;
    {
        // The Host is scoped so that its format objects and any loaded modules go before the
        // framework shuts down; clearing current makes a later Host::get assert.
        Host host;
        Host::current = &host;
        result = RUN_ALL_TESTS();
        Host::current = nullptr;
    }
    home.getFile().deleteRecursively();
    return result;
}
