// Renders a WAV file (or a generated demo signal) through the plug-in's processor.
#include "RenderOptions.h"
#include "processor/QVPluginAudioProcessor.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

namespace
{
// Resolves a path against the current working directory, so relative paths on the command line
// mean the directory the tool was started in.
juce::File fileFor (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// Gives the processor a steady transport: it always reports playing, at the options' tempo and
// time signature, at whatever sample position render last stored.
class FixedPlayHead final : public juce::AudioPlayHead
{
public:
    FixedPlayHead (const RenderOptions& o)
        : options (o)
    {
    }

    // Builds a fresh PositionInfo on each call from the referenced options, so the options must
    // outlive the play head; main keeps both alive for the whole render.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (options.tempo);
        info.setTimeSignature (TimeSignature { options.timeSigNumerator, options.timeSigDenominator });
        info.setTimeInSamples (samplePosition);
        info.setIsPlaying (true);
        return info;
    }

    // Set by render to the first sample of the block about to be processed; 0 until the first
    // block.
    juce::int64 samplePosition = 0;

private:
    const RenderOptions& options;
};

// Writes the buffer as two-channel 32-bit WAV at the input's rate.
bool writeOutput (const juce::String& path, const juce::AudioBuffer<float>& audio, double rate, juce::String& error)
{
    const auto file = fileFor (path);
    // Deleted first because the output stream would otherwise keep the old file's bytes in front
    // of the new WAV.
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    if (auto stream = file.createOutputStream())
        writer.reset (wav.createWriterFor (stream.release(), rate, 2, 32, {}, 0));
    // A stream that cannot be opened, a writer that cannot be made and a failed write all end in
    // this one message.
    if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
    {
        error = "cannot write WAV file '" + path + "'";
        return false;
    }
    return true;
}

// Loads a state file, refusing (with a message) what the processor would silently ignore.
bool loadState (QVPluginAudioProcessor& processor, const juce::String& path, bool bank, juce::String& error)
{
    juce::MemoryBlock data;
    const auto kind = bank ? "bank" : "program";
    // Files over 2^28 bytes (256 MiB) are refused, which also keeps the size within the int that
    // readDocument and the state setters take.
    if (! fileFor (path).loadFileAsData (data) || data.getSize() > (1u << 28))
    {
        error = juce::String ("cannot read ") + kind + " file '" + path + "'";
        return false;
    }
    // readDocument is asked only whether the bytes parse as a document of the requested kind; its
    // result is dropped, and the state calls below parse the data again.
    if (QVPluginAudioProcessor::readDocument (data.getData(), static_cast<int> (data.getSize()), bank) == nullptr)
    {
        error = "'" + path + "' is not a " + kind + " file of this plug-in";
        return false;
    }
    if (bank)
        processor.setStateInformation (data.getData(), static_cast<int> (data.getSize()));
    else
        processor.setCurrentProgramStateInformation (data.getData(), static_cast<int> (data.getSize()));
    return true;
}

bool saveState (QVPluginAudioProcessor& processor, const juce::String& path, bool bank, juce::String& error)
{
    // An empty path means no save was asked for, which counts as success.
    if (path.isEmpty())
        return true;
    juce::MemoryBlock data;
    if (bank)
        processor.getStateInformation (data);
    else
        processor.getCurrentProgramStateInformation (data);
    if (! fileFor (path).replaceWithData (data.getData(), data.getSize()))
    {
        error = juce::String ("cannot write ") + (bank ? "bank" : "program") + " file '" + path + "'";
        return false;
    }
    return true;
}

// Applies settings in a fixed order: a loaded bank first, so a program number selects from that
// bank; then a program file replaces the selected program; then single parameters override it; the
// saves come last and so capture all of the above.
bool applySettings (QVPluginAudioProcessor& processor, const RenderOptions& options, juce::String& error)
{
    if (options.loadBankPath.isNotEmpty() && ! loadState (processor, options.loadBankPath, true, error))
        return false;
    if (options.program)
        processor.setCurrentProgram (*options.program);
    if (options.loadProgramPath.isNotEmpty() && ! loadState (processor, options.loadProgramPath, false, error))
        return false;
    for (const auto& [index, value] : options.parameters)
        processor.setParameter (index, value);
    return saveState (processor, options.saveBankPath, true, error)
        && saveState (processor, options.saveProgramPath, false, error);
}

// Processes the buffer in place, block by block, with an empty MIDI buffer; the last block is
// shorter, e.g. 1000 samples at 256 give blocks at 0, 256, 512 and 768, the last 232 long.
void render (QVPluginAudioProcessor& processor, FixedPlayHead& playHead, juce::AudioBuffer<float>& audio, int blockSize)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const int n = std::min (blockSize, audio.getNumSamples() - start);
        // Refers to the two channels of audio without copying, so the processor writes straight
        // into the output; main has already made the buffer two channels wide.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, n);
        // Stored before processBlock so the play head reports this block's start.
        playHead.samplePosition = start;
        processor.processBlock (block, midi);
    }
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    if (const auto error = RenderOptions::readArguments (argc, argv, args); error.isNotEmpty())
    {
        std::cerr << "qvrender: " << error << "\n" << RenderOptions::usage();
        return 2;
    }

    // A bare call prints the usage and fails with 2; an explicit help request succeeds with 0.
    if (args.isEmpty() || args.contains ("--help") || args.contains ("-h"))
    {
        std::cout << RenderOptions::usage();
        return args.isEmpty() ? 2 : 0;
    }

    RenderOptions options;
    juce::String error = options.parse (args);
    if (error.isNotEmpty())
    {
        std::cerr << "qvrender: " << error << "\n" << RenderOptions::usage();
        return 2;
    }
    if (options.listParameters)
    {
        std::cout << RenderOptions::parameterList();
        return 0;
    }

    juce::AudioBuffer<float> audio;
    double rate = 0.0;

    if (options.readInput (audio, rate, error))
    {
        // Widens to two channels and appends tailFrames of silence, keeping the input and clearing
        // everything new, so effect tails are rendered past the input's end.
        audio.setSize (2, audio.getNumSamples() + options.tailFrames (rate), true, true);

        QVPluginAudioProcessor processor;
        FixedPlayHead playHead (options);
        processor.setPlayHead (&playHead);
        if (applySettings (processor, options, error))
        {
            // Prepared only after the settings are applied, at the input's rate and the chosen
            // block size.
            processor.prepareToPlay (rate, options.blockSize);
            render (processor, playHead, audio, options.blockSize);
            processor.releaseResources();
        }

        // A failed applySettings leaves error set, so nothing is rendered or written.
        if (error.isEmpty() && writeOutput (options.outputPath, audio, rate, error))
        {
            std::cout << fileFor (options.outputPath).getFullPathName() << "\n";
            return 0;
        }
    }

    // Reached when reading the input, applying the settings or writing the output failed; error
    // holds the message.
    std::cerr << "qvrender: " << error << "\n";
    return 2;
}
