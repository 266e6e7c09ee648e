/*
 * Parses the factory-preset Markdown table into one array of parameter values per row. read skips
 * every line that is not a table row, takes the first row as the header and passes each later row
 * to readLine. readLine starts from every parameter's default and overrides it column by column
 * with the static laws (percent, freeTime, decibels, note, filter). It then checks the name and
 * that both delay times agree on sync before setting the shared sync buttons. On an error, presets
 * keeps the rows read before the failing one.
 */
#include "FactoryPresetTable.h"

#include "processor/ParameterTable.h"

#include <cmath>

namespace
{
using P = ParameterTable;

// After trimming, the first and last characters (the outer pipes) are dropped, so "| a | b |"
// splits into "a" and "b".
juce::StringArray cellsOf (const juce::String& line)
{
    auto cells = juce::StringArray::fromTokens (line.trim().substring (1).dropLastCharacters (1), "|", {});
    cells.trim();
    return cells;
}

// Only digits, dots and signs are accepted, so any letter left in the text, such as "1.5k", gives
// nothing.
std::optional<float> number (const juce::String& text)
{
    const auto t = text.trim();
    if (t.isEmpty() || ! t.containsOnly ("0123456789.-+"))
        return std::nullopt;
    return t.getFloatValue();
}

// The unit matches in any case, and the number is trimmed, so "350 MS" reads as 350.
std::optional<float> withUnit (const juce::String& text, const char* unit)
{
    if (! text.endsWithIgnoreCase (unit))
        return std::nullopt;
    return number (text.dropLastCharacters ((int)std::strlen (unit)));
}

// Filter frequency laws: the low-pass cutoff is 8.17742 x 1.05946^(127 (1 - v)) Hz, the
// high-pass and band-pass frequency 8.17742 x 1.05946^(127 v) Hz.
float filterExponent (float hertz)
{
    // Inverts the high-pass law: 1000 Hz gives log(122.3) / log(1.05946) / 127 ≈ 0.655, and 12500
    // Hz gives about 0.9995.
    return static_cast<float> (std::log (hertz / 8.17742) / std::log (1.05946) / 127.0);
}
} // namespace

std::optional<float> FactoryPresetTable::percent (const juce::String& text)
{
    // "45%" gives 0.45; anything below 0% or above 100% is rejected.
    const auto v = withUnit (text, "%");
    if (! v || *v < 0.0f || *v > 100.0f)
        return std::nullopt;
    return *v / 100.0f;
}

std::optional<float> FactoryPresetTable::freeTime (const juce::String& text)
{
    // 0 to 1000 ms maps linearly onto 0 to 1, so "350ms" gives 0.35.
    const auto ms = withUnit (text, "ms");
    if (! ms || *ms < 0.0f || *ms > 1000.0f)
        return std::nullopt;
    return *ms / 1000.0f;
}

std::optional<float> FactoryPresetTable::decibels (const juce::String& text)
{
    // -12 to +12 dB maps linearly onto 0 to 1: "-6dB" gives 0.25 and "0dB" gives 0.5.
    const auto db = withUnit (text, "dB");
    if (! db || *db < -12.0f || *db > 12.0f)
        return std::nullopt;
    return (*db + 12.0f) / 24.0f;
}

std::optional<FactoryPresetTable::Note> FactoryPresetTable::note (const juce::String& text)
{
    if (! text.startsWith ("1/"))
        return std::nullopt;
    auto rest = text.substring (2);
    // Both flags come from the last character, so at most one of them can be set.
    Note n { 0.0f, rest.endsWith ("."), rest.endsWith ("T") };
    if (n.dotted || n.triplet)
        rest = rest.dropLastCharacters (1);
    // The knob's seven steps, 1/64 to 1/1; the middle of a step keeps clear of its edges.
    const juce::StringArray denominators { "64", "32", "16", "8", "4", "2", "1" };
    const int step = denominators.indexOf (rest);
    if (step < 0)
        return std::nullopt;
    // Steps 0 to 5 give 1/12, 3/12 … 11/12, and step 6 gives 1.0; "1/8" is step 3, which gives
    // 7/12 ≈ 0.583.
    n.value = step == 6 ? 1.0f : (2.0f * (float)step + 1.0f) / 12.0f;
    return n;
}

std::optional<FactoryPresetTable::Filter> FactoryPresetTable::filter (const juce::String& text)
{
    // "off" clears all four buttons; readLine leaves the frequency parameter at its default when
    // the filter is off.
    if (text == "off")
        return Filter { false, false, false, false, 0.0f };
    const auto type = text.upToFirstOccurrenceOf (" ", false, false);
    const auto frequency = text.fromFirstOccurrenceOf (" ", false, false);
    auto hertz = withUnit (frequency, "Hz");
    // The 8.2 to 12500 Hz bounds keep the exponent from filterExponent inside 0 to 1.
    if (! hertz || *hertz < 8.2f || *hertz > 12500.0f || ! (type == "LP" || type == "HP" || type == "BP"))
        return std::nullopt;
    const float exponent = filterExponent (*hertz);
    // The low-pass law runs the other way, so its knob value is 1 − exponent: LP 1000 Hz gives
    // about 0.345.
    return Filter { true, type == "LP", type == "HP", type == "BP", type == "LP" ? 1.0f - exponent : exponent };
}

juce::String FactoryPresetTable::read (const juce::String& markdown)
{
    // Cleared first so that a second read does not append to the first.
    presets.clear();
    juce::StringArray header;
    int lineNumber = 0;
    for (const auto& line : juce::StringArray::fromLines (markdown))
    {
        ++lineNumber;
        // Prose and the separator row are skipped; the first row that remains becomes the header.
        if (! line.trim().startsWith ("|") || line.contains ("|---"))
            continue;
        const auto cells = cellsOf (line);
        if (header.isEmpty())
        {
            header = cells;
            continue;
        }
        if (cells.size() != header.size())
            return "line " + juce::String (lineNumber) + ": " + juce::String (cells.size()) + " cells, the header has "
                + juce::String (header.size());
        FactoryPreset preset;
        if (const auto error = readLine (header, cells, preset); error.isNotEmpty())
            return "line " + juce::String (lineNumber) + ": " + error;
        presets.push_back (preset);
    }
    // A table with a header but no rows counts as a failure.
    return presets.empty() ? "no presets in the table" : juce::String();
}

juce::String FactoryPresetTable::readLine (const juce::StringArray& header, const juce::StringArray& cells,
                                           FactoryPreset& preset)
{
    // Defaults first, so empty cells and absent columns keep each parameter's default value.
    for (int i = 0; i < P::numParameters; ++i)
        preset.values[(size_t)i] = P::entries[(size_t)i].defaultValue;
    const auto set = [&preset] (int index, float v) { preset.values[(size_t)index] = v; };
    std::optional<Note> syncedLeft, syncedRight;

    for (int c = 0; c < header.size(); ++c)
    {
        const auto& column = header[c];
        const auto& text = cells[c];
        // Only a " L" suffix selects the left side; any other suffix writes the right-side
        // parameter.
        const bool left = column.endsWith (" L");
        const auto bad = [&] { return "bad " + column + " '" + text + "'"; };
        if (column == "name")
            preset.name = text;
        else if (column == "description")
            preset.description = text;
        else if (text.isEmpty())
            continue;
        else if (column == "input")
        {
            if (text != "L" && text != "R")
                return bad();
            // Selects exactly one input side and turns stereo off.
            set (P::leftSelButton, text == "L" ? 1.0f : 0.0f);
            set (P::rightSelButton, text == "R" ? 1.0f : 0.0f);
            set (P::stereoSelButton, 0.0f);
        }
        else if (column == "ping-pong")
        {
            // Only "yes" is accepted; to leave ping-pong at its default, leave the cell empty.
            if (text != "yes")
                return bad();
            set (P::pingPongModeButton, 1.0f);
        }
        else if (column.startsWith ("time "))
        {
            const int index = left ? P::delayLeft : P::delayRight;
            // A free time is tried before a note, and a synced time is remembered for the checks
            // after the loop.
            if (const auto seconds = freeTime (text))
                set (index, *seconds);
            else if (const auto n = note (text))
            {
                set (index, n->value);
                (left ? syncedLeft : syncedRight) = n;
            }
            else
                return bad();
        }
        else if (column.startsWith ("pre "))
        {
            const auto seconds = freeTime (text);
            if (! seconds)
                return bad();
            set (left ? P::preDelayLeft : P::preDelayRight, *seconds);
        }
        else if (column.startsWith ("feedback ") || column.startsWith ("pan ") || column.startsWith ("res ")
                 || column.startsWith ("mix "))
        {
            const auto v = percent (text);
            if (! v)
                return bad();
            const int index = column.startsWith ("feedback ") ? (left ? P::feedbackLeft : P::feedbackRight)
                : column.startsWith ("pan ")                  ? (left ? P::panLeft : P::panRight)
                : column.startsWith ("res ")                  ? (left ? P::filterResLeft : P::filterResRight)
                                                              : (left ? P::mixLeft : P::mixRight);
            set (index, *v);
        }
        else if (column.startsWith ("filter "))
        {
            const auto f = filter (text);
            if (! f)
                return bad();
            // Each side's on button is followed by its low-pass, high-pass and band-pass buttons,
            // at first + 1 to first + 3.
            const int first = left ? P::filterOnButton : P::filterOnButtonB;
            set (first, f->on ? 1.0f : 0.0f);
            set (first + 1, f->lowPass ? 1.0f : 0.0f);
            set (first + 2, f->highPass ? 1.0f : 0.0f);
            set (first + 3, f->bandPass ? 1.0f : 0.0f);
            if (f->on)
                set (left ? P::filterFreqLeft : P::filterFreqRight, f->frequency);
        }
        else if (column.startsWith ("out "))
        {
            const auto v = decibels (text);
            if (! v)
                return bad();
            set (left ? P::outputLeft : P::outputRight, *v);
        }
        else
            return "unknown column '" + column + "'";
    }

    if (preset.name.isEmpty())
        return "a preset without a name";
    // Sync, dotted and triplet are shared by both sides: a synced preset is synced on both.
    if (syncedLeft.has_value() != syncedRight.has_value())
        return "'" + preset.name + "' mixes a free and a synced time";
    // The check above means both sides are synced here.
    if (syncedLeft)
    {
        if (syncedLeft->dotted != syncedRight->dotted || syncedLeft->triplet != syncedRight->triplet)
            return "'" + preset.name + "' has dotted or triplet on one side only";
        // With sync on, both delay values already hold the note steps set earlier.
        set (P::delaySyncButton, 1.0f);
        set (P::delayDotButton, syncedLeft->dotted ? 1.0f : 0.0f);
        set (P::delayTripletButton, syncedLeft->triplet ? 1.0f : 0.0f);
    }
    return {};
}
