#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Command line of the renderer; parse() reports the first problem as a message for the user.
struct RenderOptions
{
    juce::String inputPath; // empty: the generated demo signal
    juce::String outputPath;
    std::optional<double> sampleRate;
    int blockSize = 256;
    double tempo = 120.0;
    int timeSigNumerator = 4;
    int timeSigDenominator = 4;
    double demoSeconds = 4.0;
    double tailSeconds = 0.0;
    std::vector<std::pair<int, float>> parameters; // index, value, in the order given
    juce::String loadBankPath, loadProgramPath, saveBankPath, saveProgramPath;
    std::optional<int> program;
    bool listParameters = false; // print the parameters instead of rendering

    static constexpr double maxSampleRate = 1.0e6;

    // The frames --tail adds at a rate; with rates kept to maxSampleRate, input and tail together
    // stay within an int.
    int tailFrames (double rate) const { return static_cast<int> (rate * tailSeconds); }

    // Returns an error message, or an empty string on success.
    juce::String parse (const juce::StringArray& args);

    // The command line's arguments after the program's name: an error message naming the first that
    // is not valid UTF-8, or an empty string.
    static juce::String readArguments (int argc, const char* const* argv, juce::StringArray& args);

    // The audio to render: the file of --in, or the demo signal. An error message on failure.
    bool readInput (juce::AudioBuffer<float>& audio, double& rate, juce::String& error) const;
    // The same reading of --in from a stream in place of the file (nullptr: none could be opened).
    bool readInput (std::unique_ptr<juce::InputStream> stream, juce::AudioBuffer<float>& audio, double& rate,
                    juce::String& error) const;

    static juce::String usage();
    static juce::String parameterList(); // "index  name  default", one line each

    // Shared with the other tools: a whole text that is a finite number, and a name=value
    // argument appended to parameters (an error message, or an empty string).
    static std::optional<double> parseNumber (const juce::String& text);
    static juce::String parseParameter (const juce::String& arg, std::vector<std::pair<int, float>>& parameters);
};
