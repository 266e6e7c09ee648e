// The editor's text formats on their own, including the values a host can leave outside 0 to 1.
#include "editor/EditorText.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qv::editor;

namespace
{
// One parameter case: a label for messages, a call that builds the text when the test runs, and
// the exact text it must produce.
struct TextCase
{
    const char* what;
    std::function<juce::String()> make;
    const char* expected;
};
// Lets gtest print a failing case by its label instead of dumping the struct's bytes.
void PrintTo (const TextCase& c, std::ostream* os)
{
    *os << c.what;
}

class TextFormat : public ::testing::TestWithParam<TextCase>
{
};

TEST_P (TextFormat, ReadsAsShown)
{
    // The label is streamed after the comparison as well, so the failure line names the format
    // that broke.
    EXPECT_EQ (GetParam().make(), juce::String (GetParam().expected)) << GetParam().what;
}

// Parameter values arrive as floats widened to double, as the controls hold them.
double f (float v)
{
    // The widened values are not round decimals (0.4f becomes about 0.40000001 and 0.35f about
    // 0.34999999), so 40.0% and 350.0ms come out only if the formats round to one decimal rather
    // than cut digits off.
    return static_cast<double> (v);
}

// The synced cases fit one mapping: floor(v * 6) picks 1/64, 1/32, 1/16, 1/8, 1/4 or 1/2, and
// anything from 1 up or below 0 reads 1/1. For example 0.5 gives 3 (1/8), 0.67f gives 4 (1/4) and
// -0.5 gives -3 (1/1). The decibel cases run linearly from -12 at 0 to +12 at 1, and a triplet
// mark comes before a dot when a host sets both.
INSTANTIATE_TEST_SUITE_P (
    Editor, TextFormat,
    ::testing::Values (
        TextCase { "percent", [] { return percentText (0.25); }, "25.0%" },
        TextCase { "percent of nothing", [] { return percentText (0.0); }, "0.0%" },
        TextCase { "percent of a float", [] { return percentText (f (0.4f)); }, "40.0%" },
        TextCase { "percent, full", [] { return percentText (1.0); }, "100.0%" },
        TextCase { "separated percent", [] { return separatedPercentText (0.25); }, "25.0 %" },
        TextCase { "separated percent of a float", [] { return separatedPercentText (f (0.5f)); }, "50.0 %" },
        TextCase { "decibel, bottom", [] { return decibelText (0.0); }, "-12.0db" },
        TextCase { "decibel, middle", [] { return decibelText (0.5); }, "0.0db" },
        TextCase { "decibel, three quarters", [] { return decibelText (0.75); }, "6.0db" },
        TextCase { "decibel, top", [] { return decibelText (1.0); }, "12.0db" },
        TextCase { "free delay", [] { return freeDelayText (f (0.35f)); }, "350.0ms" },
        TextCase { "free delay, nothing", [] { return freeDelayText (0.0); }, "0.0ms" },
        TextCase { "free delay, full", [] { return freeDelayText (1.0); }, "1000.0ms" },
        TextCase { "synced 0.5 is an eighth", [] { return syncedDelayText (0.5, false, false); }, "1/8" },
        TextCase { "synced triplet", [] { return syncedDelayText (0.5, true, false); }, "1/8T" },
        TextCase { "synced dotted", [] { return syncedDelayText (0.5, false, true); }, "1/8." },
        TextCase { "synced, both set by a host", [] { return syncedDelayText (0.5, true, true); }, "1/8T." },
        TextCase { "synced 0 is a 64th", [] { return syncedDelayText (0.0, false, false); }, "1/64" },
        TextCase { "synced 0.99 is a half", [] { return syncedDelayText (f (0.99f), false, false); }, "1/2" },
        TextCase { "synced 1.0 is a whole", [] { return syncedDelayText (1.0, false, false); }, "1/1" },
        TextCase { "synced 0.67 is a quarter", [] { return syncedDelayText (f (0.67f), true, false); }, "1/4T" },
        TextCase { "synced below the range", [] { return syncedDelayText (-0.5, false, false); }, "1/1" },
        TextCase { "tempo", [] { return tempoText (120.0); }, "120.00 BPM" },
        TextCase { "tempo with a fraction", [] { return tempoText (98.5); }, "98.50 BPM" },
        TextCase { "signature", [] { return signatureText (4, 4); }, "Sig: 4/4" },
        TextCase { "compound signature", [] { return signatureText (6, 8); }, "Sig: 6/8" },
        TextCase { "summary, free", [] { return summaryText ("Free", "Free"); }, "D:Free - Free" },
        TextCase { "summary, synced", [] { return summaryText ("1/8T", "1/4T"); }, "D:1/8T - 1/4T" },
        TextCase { "summary before any delay text", [] { return summaryText ({}, {}); }, "D: - " }));

// A value passed to syncedArrowValue and the float it must return exactly.
struct ArrowCase
{
    double value;
    float expected;
};
void PrintTo (const ArrowCase& c, std::ostream* os)
{
    *os << c.value;
}

class SyncedArrow : public ::testing::TestWithParam<ArrowCase>
{
};

TEST_P (SyncedArrow, StepsInSevenths)
{
    // EXPECT_EQ on floats needs the same bits, so each result must equal the quotient written in
    // its case. The cases fit floor(v * 7) / 7: 0.5 gives 3/7, and the pair around 1/7 checks both
    // sides of the first step.
    EXPECT_EQ (syncedArrowValue (GetParam().value), GetParam().expected) << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P (Editor, SyncedArrow,
                          ::testing::Values (ArrowCase { 0.0, 0.0f }, ArrowCase { 0.5, 3.0f / 7.0f },
                                             ArrowCase { 0.99, 6.0f / 7.0f }, ArrowCase { 1.0, 1.0f },
                                             ArrowCase { 1.0 / 7.0 - 1e-9, 0.0f },
                                             ArrowCase { 1.0 / 7.0 + 1e-9, 1.0f / 7.0f }));

TEST (AboutPanel, InfoAreaTogglesAndThePanelOnlyCloses)
{
    // clicked the info area, panel showing -> action
    EXPECT_EQ (aboutActionFor (true, false), AboutAction::showBoth);
    // Clicking the info area while the panel shows closes both, which is the toggle.
    EXPECT_EQ (aboutActionFor (true, true), AboutAction::hideBoth);
    // A click elsewhere with the panel showing also closes it.
    EXPECT_EQ (aboutActionFor (false, true), AboutAction::hideBoth);
    // A click elsewhere with nothing showing never opens the panel.
    EXPECT_EQ (aboutActionFor (false, false), AboutAction::none);
}
} // namespace
