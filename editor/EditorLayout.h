/*
 * Holds every control rectangle as constexpr data. Knob and value-label rectangles come from
 * column and row tables, and the others are literals. One named table lists them all in creation
 * order for lookup by name. Static assertions at the end check the row count, two lookups and the
 * column span, so an edit that breaks them fails to compile.
 */
#pragma once

// Where the editor places every control, in one table that the editor and the artwork
// generator share: the pictures are drawn around these rectangles, so the two cannot drift
// apart. Plain C++ on purpose (no JUCE), so that any program can read it.

#include <cstddef>
#include <string_view>

namespace qv::layout
{
// An integer rectangle in editor pixels, with right and bottom one past the last pixel.
struct Bounds
{
    int x, y, w, h;

    constexpr int right() const noexcept { return x + w; }
    constexpr int bottom() const noexcept { return y + h; }
    constexpr int centreX2() const noexcept { return 2 * x + w; } // twice the centre: stays integral
    // Same doubling as centreX2: a knob at y 158 with h 31 gives 347 instead of 173.5.
    constexpr int centreY2() const noexcept { return 2 * y + h; }
    // Compares all four fields, and is constexpr so the static assertions below can use it.
    constexpr bool operator== (const Bounds& o) const noexcept { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// Equals the background's size. Every rectangle in the table fits inside 525 x 312; the lowest,
// the info button, ends at 310.
inline constexpr int editorWidth = 525;
inline constexpr int editorHeight = 312;

// The two rows of knobs: the upper row is the left channel, the lower row the right channel.
inline constexpr int knobColumnCount = 7;
// Each column is 60 to the right of the one before. The last assertion checks only the span, 461 -
// 101 = 360 = 6 x 60, not each gap.
inline constexpr int knobColumnX[knobColumnCount] = { 101, 161, 221, 281, 341, 401, 461 };
// Used here only by that span assertion.
inline constexpr int knobColumnPitch = 60;
// Index 0 is the upper (left channel) row and index 1 the lower; the rows are 57 apart.
inline constexpr int knobRowY[2] = { 158, 215 };
inline constexpr int knobWidth = 32, knobHeight = 31;

// The value label under each knob starts 3 pixels left of it.
inline constexpr int valueLabelRowY[2] = { 188, 245 };
// A label's x is its knob's x minus 3, so column 0 gives 98.
inline constexpr int valueLabelOffsetX = -3;
// At 37 wide with the -3 offset, a label overhangs its 32-wide knob by 3 on the left and 2 on the
// right (98 to 135 against 101 to 133).
inline constexpr int valueLabelWidth = 37, valueLabelHeight = 13;

// There is no range check: column must be 0 to 6 and row 0 or 1. Any other index reads past the
// arrays, which fails to compile in a constant expression. For example, (6, 1) gives {461, 215,
// 32, 31}.
constexpr Bounds knobBounds (int column, int row) noexcept
{
    return { knobColumnX[column], knobRowY[row], knobWidth, knobHeight };
}

// Same preconditions. For example, (6, 1) gives {461 - 3, 245, 37, 13} = {458, 245, 37, 13}, which
// an assertion below checks.
constexpr Bounds valueLabelBounds (int column, int row) noexcept
{
    return { knobColumnX[column] + valueLabelOffsetX, valueLabelRowY[row], valueLabelWidth, valueLabelHeight };
}

// Final bounds of every control. Where the editor first sets other bounds and then resizes
// (the filter shapes: 107 x 47, then 105 x 45), the table holds the final ones.
inline constexpr Bounds background { 0, 0, 525, 312 };
// Spans both knob rows, from x 86 to 507 and y 146 to 258, which is exactly the foot of the lower
// value labels (245 + 13).
inline constexpr Bounds linkModePanel { 86, 146, 421, 112 };
inline constexpr Bounds onButton { 27, 131, 44, 19 };
inline constexpr Bounds leftSelButton { 20, 164, 22, 19 };
inline constexpr Bounds rightSelButton { 56, 164, 22, 19 };
// Sits in the 14 pixel gap between the left select button (ending at 42) and the right one
// (starting at 56), leaving 2 pixels on each side.
inline constexpr Bounds stereoSelButton { 44, 167, 10, 10 };
// The three mode buttons stack 12 apart with 11 height, leaving one pixel between them.
inline constexpr Bounds stereoModeButton { 21, 207, 56, 11 };
inline constexpr Bounds linkModeButton { 21, 219, 56, 11 };
inline constexpr Bounds pingPongModeButton { 21, 231, 56, 11 };
// Sync, triplet and dot run left to right with 4 pixel gaps: 93 to 113, 117 to 125, 129 to 137.
inline constexpr Bounds delaySyncButton { 93, 147, 20, 11 };
inline constexpr Bounds delayTripletButton { 117, 147, 8, 8 };
inline constexpr Bounds delayDotButton { 129, 147, 8, 8 };
inline constexpr Bounds filterOnButton { 273, 147, 14, 11 };
inline constexpr Bounds filterLPButton { 303, 147, 14, 11 };
inline constexpr Bounds filterHPButton { 318, 147, 14, 11 };
// The B set repeats the upper set 57 lower, the same step as the knob rows.
inline constexpr Bounds filterOnButtonB { 273, 204, 14, 11 };
inline constexpr Bounds filterLPButtonB { 303, 204, 14, 11 };
inline constexpr Bounds filterHPButtonB { 318, 204, 14, 11 };
inline constexpr Bounds delaySyncKnobLeft = knobBounds (0, 0);
// Shares the sync knob's rectangle. Coming later in the table, it lies above it; the same holds
// for the lower row's pair.
inline constexpr Bounds delayKnobLeft = knobBounds (0, 0);
inline constexpr Bounds delayDisplay = valueLabelBounds (0, 0);
inline constexpr Bounds feedbackKnobLeft = knobBounds (1, 0);
inline constexpr Bounds feedbackDisplay = valueLabelBounds (1, 0);
inline constexpr Bounds panKnobLeft = knobBounds (2, 0);
inline constexpr Bounds panDisplay = valueLabelBounds (2, 0);
inline constexpr Bounds frequencyKnobLeft = knobBounds (3, 0);
inline constexpr Bounds frequencyDisplay = valueLabelBounds (3, 0);
inline constexpr Bounds resonanceKnobLeft = knobBounds (4, 0);
inline constexpr Bounds resonanceDisplay = valueLabelBounds (4, 0);
inline constexpr Bounds dryWetKnobLeft = knobBounds (5, 0);
inline constexpr Bounds dryWetDisplay = valueLabelBounds (5, 0);
inline constexpr Bounds outputKnobLeft = knobBounds (6, 0);
inline constexpr Bounds outputDisplay = valueLabelBounds (6, 0);
inline constexpr Bounds delaySyncKnobRight = knobBounds (0, 1);
inline constexpr Bounds delayKnobRight = knobBounds (0, 1);
inline constexpr Bounds delayDisplayB = valueLabelBounds (0, 1);
inline constexpr Bounds feedbackKnobRight = knobBounds (1, 1);
inline constexpr Bounds feedbackDisplayB = valueLabelBounds (1, 1);
inline constexpr Bounds panKnobRight = knobBounds (2, 1);
inline constexpr Bounds panDisplayB = valueLabelBounds (2, 1);
inline constexpr Bounds frequencyKnobRight = knobBounds (3, 1);
inline constexpr Bounds frequencyDisplayB = valueLabelBounds (3, 1);
inline constexpr Bounds resonanceKnobRight = knobBounds (4, 1);
inline constexpr Bounds resonanceDisplayB = valueLabelBounds (4, 1);
inline constexpr Bounds dryWetKnobRight = knobBounds (5, 1);
inline constexpr Bounds dryWetDisplayB = valueLabelBounds (5, 1);
inline constexpr Bounds outputKnobRight = knobBounds (6, 1);
inline constexpr Bounds outputDisplayB = valueLabelBounds (6, 1);
inline constexpr Bounds delayArrowLeft { 93, 45, 48, 20 };
inline constexpr Bounds delayArrowRight { 93, 80, 48, 20 };
inline constexpr Bounds panNeedleLeft { 201, 24, 70, 37 };
inline constexpr Bounds panNeedleRight { 201, 84, 70, 37 };
inline constexpr Bounds lowPassShapeLeft { 274, 25, 105, 45 };
inline constexpr Bounds lowPassShapeRight { 274, 76, 105, 45 };
// The two high-pass shapes share the low-pass rectangles and come later in the table, so they lie
// above them.
inline constexpr Bounds highPassShapeLeft { 274, 25, 105, 45 };
inline constexpr Bounds highPassShapeRight { 274, 76, 105, 45 };
inline constexpr Bounds feedbackLoopLeft { 146, 16, 60, 60 };
inline constexpr Bounds feedbackLoopRight { 146, 75, 60, 60 };
// The two speakers overlap by 9 rows (16 to 77 and 68 to 129), so the later right one covers the
// left one's bottom; the wet/dry bars overlap the same way.
inline constexpr Bounds outputSpeakerLeft { 449, 16, 60, 61 };
inline constexpr Bounds outputSpeakerRight { 449, 68, 60, 61 };
inline constexpr Bounds wetDryBarLeft { 387, 17, 60, 60 };
inline constexpr Bounds wetDryBarRight { 387, 68, 60, 60 };
inline constexpr Bounds tempoLabel { 24, 30, 56, 12 };
inline constexpr Bounds signatureLabel { 24, 50, 56, 12 };
inline constexpr Bounds delaySummaryLabel { 24, 72, 56, 12 };
inline constexpr Bounds modeLegend { 23, 95, 58, 19 };
// The same 130 x 55 that the info button sets for itself.
inline constexpr Bounds infoButton { 5, 255, 130, 55 };
// The same 502 x 249 that the about panel sets for itself, ending at x 513 and y 260.
inline constexpr Bounds aboutPanel { 11, 11, 502, 249 };
inline constexpr Bounds versionBadge { 266, 165, 70, 20 };

// The filter shapes are first placed at this size, then resized to their final bounds above.
inline constexpr int filterShapeInitialWidth = 107, filterShapeInitialHeight = 47;

// One table row. The name points at a string literal, so rows can be constexpr and compared
// through string_view.
struct ControlBounds
{
    const char* name; // the editor's member name
    Bounds bounds;
};

// All 69 controls in the order the editor creates them: a later one lies above an earlier one.
inline constexpr ControlBounds controls[] = {
    { "background", background },
    { "linkModePanel", linkModePanel },
    { "onButton", onButton },
    { "leftSelButton", leftSelButton },
    { "rightSelButton", rightSelButton },
    { "stereoSelButton", stereoSelButton },
    { "stereoModeButton", stereoModeButton },
    { "linkModeButton", linkModeButton },
    { "pingPongModeButton", pingPongModeButton },
    { "delaySyncButton", delaySyncButton },
    { "delayTripletButton", delayTripletButton },
    { "delayDotButton", delayDotButton },
    { "filterOnButton", filterOnButton },
    { "filterLPButton", filterLPButton },
    { "filterHPButton", filterHPButton },
    { "filterOnButtonB", filterOnButtonB },
    { "filterLPButtonB", filterLPButtonB },
    { "filterHPButtonB", filterHPButtonB },
    { "delaySyncKnobLeft", delaySyncKnobLeft },
    { "delayKnobLeft", delayKnobLeft },
    { "delayDisplay", delayDisplay },
    { "feedbackKnobLeft", feedbackKnobLeft },
    { "feedbackDisplay", feedbackDisplay },
    { "panKnobLeft", panKnobLeft },
    { "panDisplay", panDisplay },
    { "frequencyKnobLeft", frequencyKnobLeft },
    { "frequencyDisplay", frequencyDisplay },
    { "resonanceKnobLeft", resonanceKnobLeft },
    { "resonanceDisplay", resonanceDisplay },
    { "dryWetKnobLeft", dryWetKnobLeft },
    { "dryWetDisplay", dryWetDisplay },
    { "outputKnobLeft", outputKnobLeft },
    { "outputDisplay", outputDisplay },
    { "delaySyncKnobRight", delaySyncKnobRight },
    { "delayKnobRight", delayKnobRight },
    { "delayDisplayB", delayDisplayB },
    { "feedbackKnobRight", feedbackKnobRight },
    { "feedbackDisplayB", feedbackDisplayB },
    { "panKnobRight", panKnobRight },
    { "panDisplayB", panDisplayB },
    { "frequencyKnobRight", frequencyKnobRight },
    { "frequencyDisplayB", frequencyDisplayB },
    { "resonanceKnobRight", resonanceKnobRight },
    { "resonanceDisplayB", resonanceDisplayB },
    { "dryWetKnobRight", dryWetKnobRight },
    { "dryWetDisplayB", dryWetDisplayB },
    { "outputKnobRight", outputKnobRight },
    { "outputDisplayB", outputDisplayB },
    { "delayArrowLeft", delayArrowLeft },
    { "delayArrowRight", delayArrowRight },
    { "panNeedleLeft", panNeedleLeft },
    { "panNeedleRight", panNeedleRight },
    { "lowPassShapeLeft", lowPassShapeLeft },
    { "lowPassShapeRight", lowPassShapeRight },
    { "highPassShapeLeft", highPassShapeLeft },
    { "highPassShapeRight", highPassShapeRight },
    { "feedbackLoopLeft", feedbackLoopLeft },
    { "feedbackLoopRight", feedbackLoopRight },
    { "outputSpeakerLeft", outputSpeakerLeft },
    { "outputSpeakerRight", outputSpeakerRight },
    { "wetDryBarLeft", wetDryBarLeft },
    { "wetDryBarRight", wetDryBarRight },
    { "tempoLabel", tempoLabel },
    { "signatureLabel", signatureLabel },
    { "delaySummaryLabel", delaySummaryLabel },
    { "modeLegend", modeLegend },
    { "infoButton", infoButton },
    { "aboutPanel", aboutPanel },
    { "versionBadge", versionBadge },
};

// Counted from the array itself, so adding or removing a row makes the assertion below fail until
// 69 is changed.
inline constexpr std::size_t controlCount = sizeof (controls) / sizeof (controls[0]);
static_assert (controlCount == 69);

// The fourteen value labels under the knobs (upper row, then lower row) and the three info
// labels of the display area.
inline constexpr Bounds valueLabels[2][knobColumnCount] = {
    { delayDisplay, feedbackDisplay, panDisplay, frequencyDisplay, resonanceDisplay, dryWetDisplay, outputDisplay },
    { delayDisplayB, feedbackDisplayB, panDisplayB, frequencyDisplayB, resonanceDisplayB, dryWetDisplayB,
      outputDisplayB },
};
// Top to bottom at y 30, 50 and 72.
inline constexpr Bounds infoLabels[3] = { tempoLabel, signatureLabel, delaySummaryLabel };

// Looks a control up by its member name; a name that is not in the table gives an empty rectangle.
constexpr Bounds boundsOf (std::string_view name) noexcept
{
    // A linear search in creation order, so for a duplicated name the first row wins. Being
    // constexpr, it can be called in the static assertions.
    for (const auto& c : controls)
        if (name == c.name)
            return c.bounds;
    // No row in the table has zero width, so a w of 0 marks a name that was not found.
    return { 0, 0, 0, 0 };
}

// Pins one literal row and one derived row: outputDisplayB is column 6 of the lower row, giving
// 461 - 3 = 458 and y 245.
static_assert (boundsOf ("versionBadge") == Bounds { 266, 165, 70, 20 });
static_assert (boundsOf ("outputDisplayB") == Bounds { 458, 245, 37, 13 });
static_assert (knobColumnX[6] - knobColumnX[0] == 6 * knobColumnPitch);
} // namespace qv::layout
