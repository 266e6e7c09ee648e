#pragma once

// The factory presets, read from their table (assets/presets/factory-presets.md): each line's
// cells, in the units musicians use, turned into the 36 parameter values by the parameters'
// own laws.

#include <juce_core/juce_core.h>

#include <array>
#include <optional>
#include <vector>

struct FactoryPreset
{
    juce::String name, description;
    std::array<float, 36> values;
};

class FactoryPresetTable
{
public:
    // Reads the table; on failure returns an error message naming the line and the cell.
    juce::String read (const juce::String& markdown);

    std::vector<FactoryPreset> presets;

    // The laws, one per kind of cell: a value for the parameter, or nothing when the text is
    // not of that kind. Public so that each can be checked on its own.
    static std::optional<float> percent (const juce::String& text); // "45%" -> 0.45
    static std::optional<float> freeTime (const juce::String& text); // "350ms" -> 0.35
    static std::optional<float> decibels (const juce::String& text); // "-6dB" -> 0.25
    struct Note
    {
        float value; // the middle of the note's step on the delay knob
        bool dotted, triplet;
    };
    static std::optional<Note> note (const juce::String& text); // "1/8." -> 1/8, dotted
    struct Filter
    {
        bool on, lowPass, highPass, bandPass;
        float frequency;
    };
    static std::optional<Filter> filter (const juce::String& text); // "LP 2000Hz", "BP 1.5kHz", "off"

private:
    juce::String readLine (const juce::StringArray& header, const juce::StringArray& cells, FactoryPreset& preset);
};
