/*
 * Implements each host-facing parameter as a thin view onto one processor index: getValue and
 * setValue go through the processor's getParameter and setParameter, and the default, kind and
 * title come from the table entry. Whether the readable form applies is fixed at construction from
 * the wrapper type, and only VST3 and LV2 get it. In that form readableText picks an editor
 * formatting function by kind, and readableValue parses typed text through unit conversions
 * clamped to 0 to 1. Otherwise text is the processor's two-decimal format, and parsing is a plain
 * float read.
 */
#include "QVParameter.h"

#include "../editor/EditorText.h"
#include "../engine/qDelaySyncCS.h"
#include "QVPluginAudioProcessor.h"

#include <optional>

namespace
{
using Kind = ParameterTable::Kind;

const ParameterTable::Entry& entryOf (int i)
{
    return ParameterTable::entries[static_cast<size_t> (i)];
}

juce::String toString (std::string_view text)
{
    return juce::String (text.data(), text.size());
}

bool isReadableFormat (juce::AudioProcessor::WrapperType type)
{
    return type == juce::AudioProcessor::wrapperType_VST3 || type == juce::AudioProcessor::wrapperType_LV2;
}

// A typed number with or without its unit ("350", "350 ms", "-3.5db"); nothing when the text
// holds no number, so that a typing slip leaves the value alone.
std::optional<double> numberIn (const juce::String& text)
{
    // For "350 ms" this keeps "350", and for "-3.5db" it keeps "-3.5"; text that holds only signs
    // and points, such as "-", counts as no number.
    const auto number = text.initialSectionContainingOnly ("+-0123456789.");
    if (number.isEmpty() || number.containsOnly ("+-."))
        return std::nullopt;
    return number.getDoubleValue();
}

// The value whose note the engine plays for "1/N": the middle of one of the knob's six ranges, or
// its end, asked of the engine's own mapping.
std::optional<double> noteValueIn (const juce::String& text)
{
    if (! text.startsWith ("1/"))
        return std::nullopt;
    const int denominator = text.substring (2).getIntValue();
    for (int k = 0; k <= 6; ++k)
    {
        // Tries 0.5/6 ≈ 0.083, 1.5/6 = 0.25 and so on up to 5.5/6 ≈ 0.917, then 1.0, and returns
        // the first value whose division the engine reports as the typed denominator.
        const double value = k < 6 ? (k + 0.5) / 6.0 : 1.0;
        if (qDelaySyncCS::noteDivision (static_cast<float> (value)) == denominator)
            return value;
    }
    return std::nullopt;
}

float normalised (double v)
{
    return static_cast<float> (juce::jlimit (0.0, 1.0, v));
}
} // namespace

juce::String QVParameter::identifierFor (int index)
{
    // Index 7 gives "p07" and 35 gives "p35"; the two-digit padding keeps text order equal to
    // index order for all 36 indices.
    return "p" + juce::String (index).paddedLeft ('0', 2);
}

QVParameter::QVParameter (QVPluginAudioProcessor& owner, int tableIndex)
    : juce::AudioProcessorParameterWithID (juce::ParameterID { identifierFor (tableIndex), 1 },
                                           toString (entryOf (tableIndex).name))
    , processor (owner)
    , index (tableIndex)
    , kind (entryOf (tableIndex).kind)
    , readable (isReadableFormat (owner.wrapperType))
{
}

float QVParameter::getValue() const
{
    return processor.getParameter (index);
}

void QVParameter::setValue (float newValue)
{
    // A two-state parameter's value is its nearer state, as the host draws it; the processor
    // reads a switch as on only at exactly 1.0.
    processor.setParameter (index, isSwitch() ? (newValue >= 0.5f ? 1.0f : 0.0f) : newValue);
}

float QVParameter::getDefaultValue() const
{
    return entryOf (index).defaultValue;
}

juce::String QVParameter::getName (int maximumStringLength) const
{
    const auto shown = readable ? toString (entryOf (index).title) : processor.getParameterName (index);
    return shown.substring (0, maximumStringLength);
}

juce::String QVParameter::getText (float value, int maximumStringLength) const
{
    const auto text = readable ? readableText (value) : QVPluginAudioProcessor::formatValue (value);
    return text.substring (0, maximumStringLength);
}

float QVParameter::getValueForText (const juce::String& text) const
{
    return readable ? readableValue (text) : text.getFloatValue();
}

bool QVParameter::isAutomatable() const
{
    return ! (readable && kind == Kind::unused);
}

int QVParameter::getNumSteps() const
{
    return isSwitch() ? 2 : juce::AudioProcessor::getDefaultNumParameterSteps();
}

juce::String QVParameter::readableText (float value) const
{
    using namespace qv::editor;
    switch (kind)
    {
        case Kind::toggle:
            return value >= 0.5f ? "On" : "Off";
        case Kind::time:
            return freeDelayText (value);
        case Kind::delay:
        {
            // Only exactly 1.0 counts as on, as the processor reads a switch, so the text shows a
            // note value only when tempo sync is fully on.
            const auto isOn = [this] (int i) { return processor.getParameter (i) == 1.0f; };
            return isOn (ParameterTable::delaySyncButton) ? syncedDelayText (
                       value, isOn (ParameterTable::delayTripletButton), isOn (ParameterTable::delayDotButton))
                                                          : freeDelayText (value);
        }
        case Kind::percent:
            return separatedPercentText (value);
        case Kind::decibel:
            return decibelText (value);
        case Kind::unused:
            break;
    }
    return QVPluginAudioProcessor::formatValue (value);
}

float QVParameter::readableValue (const juce::String& text) const
{
    const auto lower = text.trim().toLowerCase();
    if (kind == Kind::toggle && (lower == "on" || lower == "off"))
        return lower == "on" ? 1.0f : 0.0f;
    if (kind == Kind::delay)
        if (const auto note = noteValueIn (lower))
            return static_cast<float> (*note);

    const auto number = numberIn (lower);
    if (! number)
        return getValue();
    // Only a trailing "s" without "m" means seconds: "1.5 s" gives 1.5, which clamps to 1.0, while
    // "350" and "350 ms" both give 350 / 1000 = 0.35.
    const bool seconds = lower.endsWith ("s") && ! lower.endsWith ("ms");
    switch (kind)
    {
        case Kind::time:
        case Kind::delay:
            return normalised (seconds ? *number : *number / 1000.0);
        case Kind::percent:
            return normalised (*number / 100.0);
        case Kind::decibel:
            // Maps a 24 dB span centred on 0 dB onto 0 to 1: "-3.5db" gives (-3.5 + 12) / 24 ≈
            // 0.354, and anything past ±12 clamps.
            return normalised ((*number + 12.0) / 24.0);
        case Kind::toggle:
            return *number >= 0.5 ? 1.0f : 0.0f;
        case Kind::unused:
            break;
    }
    // Unused values take the typed number as it stands, without clamping.
    return static_cast<float> (*number);
}
