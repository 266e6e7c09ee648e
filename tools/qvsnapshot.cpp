// Draws the plug-in's editor for given parameter values, tempo and time signature into a PNG,
// without a display: the editor is never put on the desktop, only painted into an image.
#include "RenderOptions.h"
#include "editor/EditorControls.h"
#include "editor/QVPluginAudioProcessorEditor.h"
#include "processor/QVPluginAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

namespace
{
struct SnapshotOptions
{
    juce::String outputPath;
    double tempo = 120.0;
    int numerator = 4, denominator = 4;
    float scale = 1.0f;
    bool about = false;
    std::vector<std::pair<int, float>> parameters; // in the order given
};

juce::String usage()
{
    return "usage: qvsnapshot --out FILE.png [--tempo BPM] [--timesig N/D] [--scale S] [--about] [name=value ...]\n"
           "  name=value sets a parameter by its name, e.g. fLinkModeButton=1 fDelayLeft=0.35\n"
           "  --scale draws at S times the size (1 to 4), as on a high-density screen.\n"
           "  --about opens the about panel as a click on the logo does.\n";
}

std::optional<double> parseNumber (const juce::String& text)
{
    return RenderOptions::parseNumber (text);
}

std::optional<int> parseCount (const juce::String& text)
{
    const auto v = parseNumber (text);
    if (! v || *v != std::floor (*v) || *v < 1.0 || *v > 1000.0)
        return std::nullopt;
    return static_cast<int> (*v);
}

// Returns an error message, or an empty string.
juce::String parse (const juce::StringArray& args, SnapshotOptions& o)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        if (arg == "--about")
        {
            o.about = true;
        }
        else if (arg == "--out" || arg == "--tempo" || arg == "--timesig" || arg == "--scale")
        {
            if (i + 1 >= args.size())
                return "missing value after " + arg;
            const auto v = args[++i];
            if (arg == "--out")
                o.outputPath = v;
            else if (arg == "--scale")
            {
                const auto f = parseNumber (v);
                if (! f || *f < 1.0 || *f > 4.0)
                    return "bad scale '" + v + "' (1 to 4)";
                o.scale = static_cast<float> (*f);
            }
            else if (arg == "--tempo")
            {
                const auto t = parseNumber (v);
                if (! t || *t <= 0.0 || *t > 10000.0)
                    return "bad tempo '" + v + "'";
                o.tempo = *t;
            }
            else
            {
                const auto n = parseCount (v.upToFirstOccurrenceOf ("/", false, false));
                const auto d = parseCount (v.fromFirstOccurrenceOf ("/", false, false));
                if (! v.contains ("/") || ! n || ! d)
                    return "bad time signature '" + v + "' (e.g. 6/8)";
                o.numerator = *n;
                o.denominator = *d;
            }
        }
        else if (arg.contains ("=") && ! arg.startsWith ("-"))
        {
            const auto error = RenderOptions::parseParameter (arg, o.parameters);
            if (error.isNotEmpty())
                return error;
        }
        else
            return "unexpected argument '" + arg + "'";
    }
    if (o.outputPath.isEmpty())
        return "no output file given (--out FILE.png)";
    return {};
}

class FixedPlayHead final : public juce::AudioPlayHead
{
public:
    explicit FixedPlayHead (const SnapshotOptions& o)
        : options (o)
    {
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (options.tempo);
        info.setTimeSignature (TimeSignature { options.numerator, options.denominator });
        return info;
    }

private:
    const SnapshotOptions& options;
};

// The editor reads the tempo the processor copied from the host at the end of a block.
void takeHostPosition (QVPluginAudioProcessor& processor, const SnapshotOptions& options)
{
    FixedPlayHead head (options);
    processor.setPlayHead (&head);
    processor.prepareToPlay (48000.0, 32);
    juce::AudioBuffer<float> buffer (2, 32);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    processor.setPlayHead (nullptr);
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    if (args.contains ("--help") || args.contains ("-h"))
    {
        std::cout << usage();
        return 0;
    }

    SnapshotOptions options;
    if (const auto error = parse (args, options); error.isNotEmpty())
    {
        std::cerr << "qvsnapshot: " << error << "\n" << usage();
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI gui;
    QVPluginAudioProcessor processor;
    for (const auto& [index, value] : options.parameters)
        processor.setParameter (index, value);
    takeHostPosition (processor, options);

    juce::Image image;
    {
        QVPluginAudioProcessorEditor editor (processor);
        // The texts as they stand after the first refresh, 50 ms after the window opens.
        editor.timerCallback();
        if (options.about)
            editor.buttonClicked (editor.infoButton.get());
        image = editor.createComponentSnapshot (editor.getLocalBounds(), true, options.scale);
    }

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (options.outputPath);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
    {
        std::cerr << "qvsnapshot: cannot write " << file.getFullPathName() << "\n";
        return 1;
    }
    std::cout << file.getFullPathName() << "\n";
    return 0;
}
