// Draws the plug-in's editor for given parameter values, tempo and time signature into a PNG,
// without a display: the editor is never put on the desktop, only painted into an image.
#include "RenderOptions.h"
#include "editor/EditorControls.h"
#include "editor/QVPluginAudioProcessorEditor.h"
#include "processor/ParameterTable.h"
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
// Defaults stand for options not given: 120 BPM, 4/4, scale 1, a single snapshot.
struct SnapshotOptions
{
    juce::String outputPath;
    double tempo = 120.0;
    int numerator = 4, denominator = 4;
    float scale = 1.0f;
    bool about = false;
    bool contactSheet = false;
    // Applied in this order, so a parameter given twice ends at its last value.
    std::vector<std::pair<int, float>> parameters; // in the order given
};

juce::String usage()
{
    return "usage: qvsnapshot --out FILE.png [--tempo BPM] [--timesig N/D] [--scale S] [--about] [name=value ...]\n"
           "  name=value sets a parameter by its name, e.g. fLinkModeButton=1 fDelayLeft=0.35\n"
           "  --scale draws at S times the size (1 to 4), as on a high-density screen.\n"
           "  --about opens the about panel as a click on the logo does.\n"
           "  --contact-sheet draws the editor in several states side by side instead.\n";
}

std::optional<double> parseNumber (const juce::String& text)
{
    return RenderOptions::parseNumber (text);
}

// Accepts only whole numbers from 1 to 1000: "8" gives 8, while "0", "2.5" and "1001" are refused.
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
    // Options may come in any order; a repeated option overwrites the earlier value.
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        if (arg == "--about")
        {
            o.about = true;
        }
        else if (arg == "--contact-sheet")
        {
            o.contactSheet = true;
        }
        else if (arg == "--out" || arg == "--tempo" || arg == "--timesig" || arg == "--scale")
        {
            // Each of these options takes the next argument as its value, and ++i below skips past
            // it.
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
                // "6/8" gives 6 and 8; the contains check refuses a value with no slash at all.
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
    // Checked after the loop, so --out may appear anywhere among the arguments.
    if (o.outputPath.isEmpty())
        return "no output file given (--out FILE.png)";
    return {};
}

// Unlike a rendering play head, this one reports only tempo and time signature, with no position
// or playing state.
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
    // The play head lives on this stack frame, so it is unset again before returning to leave the
    // processor no dangling pointer.
    FixedPlayHead head (options);
    processor.setPlayHead (&head);
    // One block of 32 silent samples is enough for the processor to copy the host position.
    processor.prepareToPlay (48000.0, 32);
    juce::AudioBuffer<float> buffer (2, 32);
    buffer.clear();
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    processor.setPlayHead (nullptr);
}
// The editor for these settings, as it stands after the first refresh, 50 ms after it opens.
juce::Image snapshot (const SnapshotOptions& options, const std::vector<std::pair<int, float>>& parameters)
{
    // Each snapshot builds its own processor, so no state carries over between contact-sheet
    // cells; parameters are set before the host position is taken and before the editor exists.
    QVPluginAudioProcessor processor;
    for (const auto& [index, value] : parameters)
        processor.setParameter (index, value);
    takeHostPosition (processor, options);

    QVPluginAudioProcessorEditor editor (processor);
    // Called directly so the image shows the refreshed state without a running timer.
    editor.timerCallback();
    if (options.about)
        editor.buttonClicked (editor.infoButton.get());
    // Painted at scale times the editor's size, e.g. an editor 100 wide gives an image 200 wide at
    // scale 2.
    return editor.createComponentSnapshot (editor.getLocalBounds(), true, options.scale);
}

// Every knob and display at one value, the named switches on and all others off.
std::vector<std::pair<int, float>> everything (float knobs, const juce::StringArray& switchesOn)
{
    // One value per parameter in table order; switches are told apart only by their name's ending,
    // e.g. everything (0.42f, { "fOnButton" }) sets fOnButton to 1, every other switch to 0 and
    // all else to 0.42.
    std::vector<std::pair<int, float>> values;
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const juce::String name (ParameterTable::entries[(size_t)i].name.data());
        const bool isSwitch = name.endsWith ("Button") || name.endsWith ("ButtonB");
        values.emplace_back (i, isSwitch ? (switchesOn.contains (name) ? 1.0f : 0.0f) : knobs);
    }
    return values;
}

// Every control's bounds outlined over the bare face: the panels magenta, the rest cyan.
juce::Image bounds()
{
    QVPluginAudioProcessor processor;
    QVPluginAudioProcessorEditor editor (processor);
    // Painted at scale 1 from a default processor, whatever the options ask for.
    auto image = editor.background->createComponentSnapshot (editor.background->getLocalBounds(), true, 1.0f);
    juce::Graphics g (image);
    for (auto* child : editor.getChildren())
    {
        if (child == editor.background.get() || child == editor.focusRing.get())
            continue;
        // The switch groups only frame their switches for screen readers: the switches are drawn.
        const bool group = child == editor.inputGroup.get() || child == editor.modeGroup.get();
        for (auto* control : group ? child->getChildren() : juce::Array<juce::Component*> { child })
        {
            const bool panel = control == editor.linkModePanel.get() || control == editor.aboutPanel.get();
            g.setColour (panel ? juce::Colour (0xc0ff3da0) : juce::Colour (0xe000b4d8));
            // getLocalArea turns each control's bounds from its parent's coordinates into the
            // editor's, so switches inside a group land where they are drawn.
            g.drawRect (editor.getLocalArea (control->getParentComponent(), control->getBounds()), 1);
        }
    }
    return image;
}

// The real editor in the states that show every frame and panel of the artwork, for checking at
// a glance that artwork and layout fit.
juce::Image contactSheet (const SnapshotOptions& options)
{
    const juce::StringArray typical { "fOnButton",       "fStereoSelButton", "fStereoModeButton", "fFilterOnButton",
                                      "fFilterLPButton", "fFilterOnButtonB", "fFilterLPButtonB" };
    juce::StringArray all;
    for (const auto& entry : ParameterTable::entries)
        all.add (entry.name.data());
    auto about = options;
    about.about = true;

    // Six cells, each made by a fresh snapshot.
    const std::vector<std::pair<juce::String, juce::Image>> states {
        { "Frame 0 of every control, all switches off", snapshot (options, everything (0.0f, {})) },
        { "Last frame of every control, all switches on (tempo sync and link shown)",
          snapshot (options, everything (1.0f, all)) },
        { "Typical settings: stereo mode, low-pass filters", snapshot (options, everything (0.42f, typical)) },
        { "Link mode with ping-pong: the link panel over the lower rows",
          snapshot (options,
                    everything (0.7f,
                                { "fOnButton", "fStereoSelButton", "fLinkModeButton", "fPingPongModeButton",
                                  "fFilterOnButton", "fFilterHPButton" })) },
        { "About page with the version label", snapshot (about, everything (0.42f, typical)) },
        { "Every control's bounds over the bare background", bounds() },
    };

    constexpr int margin = 18, captionHeight = 22, columns = 2;
    // Cell size comes from the first image; each cell adds a caption strip above its image.
    const int cellW = states[0].second.getWidth(), cellH = states[0].second.getHeight() + captionHeight;
    // Rounds up: six states in two columns give three rows; with a cell 500 wide the sheet is 18 +
    // 2 × 518 = 1054 wide.
    const int rows = ((int)states.size() + columns - 1) / columns;
    juce::Image sheet (juce::Image::RGB, margin + columns * (cellW + margin), margin + rows * (cellH + margin), true);
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff3a3e43));
    g.setFont (juce::Font ("Verdana", 11.0f, juce::Font::bold));
    for (size_t i = 0; i < states.size(); ++i)
    {
        // Fills row by row: state 3 lands in column 1 of row 1.
        const int x = margin + (int)(i % columns) * (cellW + margin);
        const int y = margin + (int)(i / columns) * (cellH + margin);
        g.setColour (juce::Colour (0xffe9ecef));
        // The caption sits in the top 16 of the 22 caption pixels, bottom-left aligned, just above
        // the image.
        g.drawText (states[i].first, x, y, cellW, captionHeight - 6, juce::Justification::bottomLeft, false);
        g.drawImageAt (states[i].second, x, y + captionHeight);
    }
    return sheet;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    // Help is answered before parsing, so it works even without --out.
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

    // Made only after the arguments are checked, and before any processor or editor is built; it
    // lasts until main returns.
    const juce::ScopedJuceInitialiser_GUI gui;
    const auto image = options.contactSheet ? contactSheet (options) : snapshot (options, options.parameters);

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (options.outputPath);
    // Deleted first because a file output stream appends to a file that already exists.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    // Write failures return 1, apart from the 2 used for bad arguments.
    if (! stream.openedOk() || ! png.writeImageToStream (image, stream))
    {
        std::cerr << "qvsnapshot: cannot write " << file.getFullPathName() << "\n";
        return 1;
    }
    std::cout << file.getFullPathName() << "\n";
    return 0;
}
