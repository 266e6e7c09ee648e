/*
 * Helpers behind EditorTest. They write host values straight into the processor's parameters,
 * build left-click mouse events and hand them to a component's own handlers, run one silent audio
 * block under a fixed play head, and list every knob with the parameters it writes. open() applies
 * its settings before it builds the editor, so the editor's constructor already sees them. tick()
 * calls timerCallback() directly in place of the 50 ms timer.
 */
#include "EditorTestSupport.h"

namespace
{
// Reports a fixed tempo and time signature and leaves every other position field unset.
class FixedPlayHead final : public juce::AudioPlayHead
{
public:
    FixedPlayHead (double b, int n, int d)
        : bpm (b)
        , numerator (n)
        , denominator (d)
    {
    }

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature { numerator, denominator });
        return info;
    }

private:
    double bpm;
    int numerator, denominator;
};
} // namespace

std::ostream& operator<< (std::ostream& os, const Write& w)
{
    return os << w.name << "=" << w.value;
}

ParameterLog::ParameterLog (juce::AudioProcessor& p)
    : processor (p)
{
    // Every parameter change the processor reports from now on lands in writes.
    processor.addListener (this);
}

ParameterLog::~ParameterLog()
{
    // Unregistering keeps the processor from calling a destroyed log.
    processor.removeListener (this);
}

void ParameterLog::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value)
{
    // Entries must follow the processor's parameter order, since the index is used as a position
    // without a check.
    const auto name = ParameterTable::entries[static_cast<size_t> (index)].name;
    writes.push_back ({ std::string (name), value });
}

int indexOf (const std::string& name)
{
    const int index = ParameterTable::indexOf (name);
    // A failure names the unknown parameter.
    EXPECT_GE (index, 0) << name;
    return index;
}

void hostSets (QVPluginAudioProcessor& p, const std::string& name, float value)
{
    // A parameter's setValue tells no listener, so the editor sees the value only at its next
    // tick.
    p.getParameters()[indexOf (name)]->setValue (value);
}

float parameterValue (QVPluginAudioProcessor& p, const std::string& name)
{
    // Reads the current value through the processor by index.
    return p.getParameter (indexOf (name));
}

juce::MouseEvent mouseEventAt (juce::Component& c, juce::Point<float> position, bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    // One click count, left button held, and the same time for the event and its press.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, position, now, 1, dragged);
}

void click (juce::Component& c)
{
    // Press and release at the centre with nothing between them, so no drag is seen.
    const auto e = mouseEventAt (c, c.getLocalBounds().toFloat().getCentre(), false);
    c.mouseDown (e);
    c.mouseUp (e);
}

void playOneBlock (QVPluginAudioProcessor& p, double bpm, int numerator, int denominator)
{
    // The head lives on this stack frame, so the pointer is cleared below before the head goes out
    // of scope.
    FixedPlayHead head (bpm, numerator, denominator);
    p.setPlayHead (&head);
    // Block size and buffer length are both 64 samples.
    p.prepareToPlay (48000.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    // A silent block: only the play head matters here.
    buffer.clear();
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    p.setPlayHead (nullptr);
}

void EditorTest::set (const Settings& settings)
{
    // Applied in order, so a later entry for the same name wins.
    for (const auto& [name, value] : settings)
        hostSets (processor, name, value);
}

Settings operator+ (Settings a, const Settings& b)
{
    // b goes after a, so a + b applies a and then b.
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

Writes operator+ (Writes a, const Writes& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

void EditorTest::setDefaults()
{
    // Each entry's default, written as a host would write it.
    for (const auto& entry : ParameterTable::entries)
        hostSets (processor, std::string (entry.name), entry.defaultValue);
}

QVPluginAudioProcessorEditor& EditorTest::open (const Settings& settings)
{
    set (settings);
    // Replaces and deletes any earlier editor; the processor and its values carry over.
    editor = std::make_unique<QVPluginAudioProcessorEditor> (processor);
    return *editor;
}

QVPluginAudioProcessorEditor& EditorTest::tick()
{
    // Stands in for the 50 ms timer.
    editor->timerCallback();
    return *editor;
}

// Stereo off with link on.
const Settings linked { { "fStereoModeButton", 0.0f }, { "fLinkModeButton", 1.0f } };

void PrintTo (const KnobCase& c, std::ostream* os)
{
    *os << c.name;
}

namespace
{
template <typename Member> std::function<Knob (QVPluginAudioProcessorEditor&)> knob (Member member)
{
    // The same pointer serves as both slider and image strip, so the member's control type must
    // convert to each.
    return [member] (QVPluginAudioProcessorEditor& e) { return Knob { (e.*member).get(), (e.*member).get() }; };
}
} // namespace

const std::vector<KnobCase>& everyKnob()
{
    using Editor = QVPluginAudioProcessorEditor;
    // Built once on the first call. The sync delay knobs write the same parameters as the plain
    // delay knobs.
    static const std::vector<KnobCase> knobs {
        { "delayKnobLeft", knob (&Editor::delayKnobLeft), "fDelayLeft", "fDelayRight" },
        { "delaySyncKnobLeft", knob (&Editor::delaySyncKnobLeft), "fDelayLeft", "fDelayRight" },
        { "feedbackKnobLeft", knob (&Editor::feedbackKnobLeft), "fFeedbackLeft", "fFeedbackRight" },
        { "panKnobLeft", knob (&Editor::panKnobLeft), "fPanLeft", "fPanRight" },
        { "frequencyKnobLeft", knob (&Editor::frequencyKnobLeft), "fFilterFreqLeft", "fFilterFreqRight" },
        { "resonanceKnobLeft", knob (&Editor::resonanceKnobLeft), "fFilterResLeft", "fFilterResRight" },
        { "dryWetKnobLeft", knob (&Editor::dryWetKnobLeft), "fMixLeft", "fMixRight" },
        { "outputKnobLeft", knob (&Editor::outputKnobLeft), "fOutputLeft", "fOutputRight" },
        { "delayKnobRight", knob (&Editor::delayKnobRight), "fDelayRight", nullptr },
        { "delaySyncKnobRight", knob (&Editor::delaySyncKnobRight), "fDelayRight", nullptr },
        { "feedbackKnobRight", knob (&Editor::feedbackKnobRight), "fFeedbackRight", nullptr },
        { "panKnobRight", knob (&Editor::panKnobRight), "fPanRight", nullptr },
        { "frequencyKnobRight", knob (&Editor::frequencyKnobRight), "fFilterFreqRight", nullptr },
        { "resonanceKnobRight", knob (&Editor::resonanceKnobRight), "fFilterResRight", nullptr },
        { "dryWetKnobRight", knob (&Editor::dryWetKnobRight), "fMixRight", nullptr },
        { "outputKnobRight", knob (&Editor::outputKnobRight), "fOutputRight", nullptr },
    };
    return knobs;
}
