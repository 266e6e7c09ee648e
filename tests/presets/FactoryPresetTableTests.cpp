// The preset table's laws and its reading: what a cell means for the parameter, and the lines
// that must be refused.
#include "engine/qDelaySyncCS.h"
#include "processor/ParameterTable.h"
#include "tools/presets/FactoryPresetTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using T = FactoryPresetTable;
using P = ParameterTable;

// Each law parses one cell's text into the 0-to-1 parameter value, or returns no value. The
// expected pairs fit straight lines: 350 ms gives 0.35, and decibels from -12 at 0 to 12 at 1, so
// -6 dB gives (−6 + 12) / 24 = 0.25.
TEST (PresetLaws, CellsBecomeParameterValues)
{
    using Law = std::optional<float> (*) (const juce::String&);
    const struct
    {
        Law law;
        const char* text;
        float value;
    } cells[] = {
        { T::percent, "45%", 0.45f }, { T::percent, "100%", 1.0f },   { T::freeTime, "350ms", 0.35f },
        { T::freeTime, "0ms", 0.0f }, { T::decibels, "-6dB", 0.25f }, { T::decibels, "12dB", 1.0f },
    };
    for (const auto& c : cells)
    {
        const auto v = c.law (c.text);
        ASSERT_TRUE (v.has_value()) << c.text;
        EXPECT_FLOAT_EQ (*v, c.value) << c.text;
    }

    // A trailing dot marks a dotted note and a trailing T a triplet; each flag excludes the other.
    const auto dotted = T::note ("1/8."), triplet = T::note ("1/4T");
    ASSERT_TRUE (dotted.has_value() && triplet.has_value());
    EXPECT_TRUE (dotted->dotted);
    EXPECT_FALSE (dotted->triplet);
    EXPECT_TRUE (triplet->triplet);
    EXPECT_FALSE (triplet->dotted);

    // "off" must parse to a filter that is switched off, not be refused. A type prefix sets
    // exactly one of the three type flags.
    const auto off = T::filter ("off"), highPass = T::filter ("HP 1000Hz");
    ASSERT_TRUE (off.has_value() && highPass.has_value());
    EXPECT_FALSE (off->on);
    EXPECT_TRUE (highPass->on && highPass->highPass && ! highPass->lowPass && ! highPass->bandPass);
}

// Each note value lands on the step of the knob that the engine plays as that note.
TEST (PresetLaws, NoteValuesSelectTheEnginesNote)
{
    for (int denominator : { 64, 32, 16, 8, 4, 2, 1 })
    {
        const auto n = T::note ("1/" + juce::String (denominator));
        ASSERT_TRUE (n.has_value()) << denominator;
        // Checks through the engine's own noteDivision, so the parsed knob value must fall on the
        // step the engine reads as 1/denominator.
        EXPECT_EQ (qDelaySyncCS::noteDivision (n->value), denominator);
    }
}

// The frequency goes through the filter law and comes back as the frequency asked for.
TEST (PresetLaws, FilterFrequenciesFollowTheNoteLaw)
{
    for (const char* type : { "LP", "HP", "BP" })
        for (double hertz : { 20.0, 440.0, 1500.0, 8000.0, 12000.0 })
        {
            const auto f = T::filter (juce::String (type) + " " + juce::String (hertz) + "Hz");
            ASSERT_TRUE (f.has_value()) << type << " " << hertz;
            // The low-pass knob runs the other way, so its value is mirrored before the law is
            // applied.
            const double v = juce::String (type) == "LP" ? 1.0 - f->frequency : f->frequency;
            // Applies the test's exponential law to the knob value and divides by the requested
            // frequency. The ratio must be 1 within 1e-4 for every type and frequency.
            EXPECT_NEAR (8.17742 * std::pow (1.05946, 127.0 * v) / hertz, 1.0, 1e-4) << type << " " << hertz;
        }
}

TEST (PresetLaws, CellsOutOfRangeOrOfAnotherKindAreRefused)
{
    // A bare number without its unit, and a unit followed by extra text, are refused as well as
    // values out of range.
    for (const char* text : { "150%", "-1%", "45", "45 %x" })
        EXPECT_FALSE (T::percent (text).has_value()) << text;
    for (const char* text : { "1200ms", "-5ms", "0.3s", "ms" })
        EXPECT_FALSE (T::freeTime (text).has_value()) << text;
    for (const char* text : { "-13dB", "13dB", "3" })
        EXPECT_FALSE (T::decibels (text).has_value()) << text;
    // Only numerator 1 is accepted, and denominators must lie within the 1 to 64 that the previous
    // test covers.
    for (const char* text : { "1/3", "1/128", "2/8", "1/8x" })
        EXPECT_FALSE (T::note (text).has_value()) << text;
    for (const char* text : { "LP 20000Hz", "LP 5Hz", "XX 100Hz", "LP", "on" })
        EXPECT_FALSE (T::filter (text).has_value()) << text;
}

namespace
{
// Wraps one line in a header of five columns and its separator row, as read expects.
juce::String table (const juce::String& line)
{
    return "| name | description | time L | time R | feedback L |\n|---|---|---|---|---|\n" + line + "\n";
}
} // namespace

TEST (PresetTable, ALineSetsItsCellsAndKeepsTheDefaultsElsewhere)
{
    T t;
    // An empty string from read means the table was accepted.
    ASSERT_EQ (t.read (table ("| Echo | Two synced | 1/8. | 1/4. | 40% |")), "");
    ASSERT_EQ (t.presets.size(), 1u);
    const auto& p = t.presets[0];
    EXPECT_EQ (p.name, "Echo");
    EXPECT_EQ (p.description, "Two synced");
    // Note values in the time cells switch sync on, and the dotted notes switch dot on. Feedback R
    // has no column, so it keeps its default of 0, as mix L keeps its default of 0.5.
    EXPECT_EQ (p.values[P::delaySyncButton], 1.0f);
    EXPECT_EQ (p.values[P::delayDotButton], 1.0f);
    EXPECT_EQ (p.values[P::delayTripletButton], 0.0f);
    EXPECT_FLOAT_EQ (p.values[P::feedbackLeft], 0.4f);
    EXPECT_EQ (p.values[P::feedbackRight], 0.0f);
    EXPECT_EQ (p.values[P::mixLeft], 0.5f);
}

TEST (PresetTable, LinesThatCannotBePlayedAsWrittenAreRefused)
{
    const struct
    {
        const char* line;
        const char* error;
    } cases[] = {
        { "| A | free and synced | 100ms | 1/4 | |", "mixes a free and a synced time" },
        { "| B | dotted on one side | 1/8. | 1/8 | |", "dotted or triplet on one side only" },
        { "| C | a cell too few | 100ms | 100ms |", "cells, the header has" },
        { "| D | bad feedback | 100ms | 100ms | 4 |", "bad feedback L '4'" },
        { "| | no name | 100ms | 100ms | |", "without a name" },
    };
    for (const auto& c : cases)
    {
        T t;
        // A failing check reads the line a second time on a fresh call, only to print the error
        // message.
        EXPECT_TRUE (t.read (table (c.line)).contains (c.error)) << c.line << ": " << t.read (table (c.line));
    }
    T t;
    EXPECT_EQ (t.read ("no table here"), "no presets in the table");
    EXPECT_TRUE (t.read ("| name | colour |\n|---|---|\n| A | red |\n").contains ("unknown column 'colour'"));
}

TEST (PresetTable, TheFactoryTableReadsWithDistinctNames)
{
    T t;
    // QV_PRESET_TABLE must be defined by the build as the path of the shipped table.
    ASSERT_EQ (t.read (juce::File (QV_PRESET_TABLE).loadFileAsString()), "");
    EXPECT_GE (t.presets.size(), 24u);
    std::set<juce::String> names;
    for (const auto& p : t.presets)
    {
        // insert returns false in .second for a name already seen, which flags the duplicate.
        EXPECT_TRUE (names.insert (p.name).second) << p.name;
        EXPECT_TRUE (p.description.isNotEmpty()) << p.name;
    }
}
