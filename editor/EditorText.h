#pragma once

// The texts the editor shows, as pure functions of the values they are made from, so that
// each format can be checked on its own. Numbers go through the framework's fixed-decimals
// conversion.

#include <juce_core/juce_core.h>

namespace qv::editor
{
// 0.25 -> "25.0%": the constructor's and the link view's form.
juce::String percentText (double value);

// 0.25 -> "25.0 %": the refresh's form; a label shows whichever wrote it last.
juce::String separatedPercentText (double value);

// 0.0 -> "-12.0db", 0.5 -> "0.0db", 1.0 -> "12.0db".
juce::String decibelText (double value);

// 0.35 -> "350.0ms".
juce::String freeDelayText (double value);

// 0.5 -> "1/8", with "T" for triplet and then "." for dotted ("1/8T." when a host sets both).
juce::String syncedDelayText (double value, bool triplet, bool dotted);

// The arrow of a synced delay: the seven knob positions as 0, 1/7 ... 6/7, and 1 at the end.
float syncedArrowValue (double value);

juce::String tempoText (double bpm); // "120.00 BPM"
juce::String signatureText (int numerator, int denominator); // "Sig: 6/8"
juce::String summaryText (const juce::String& left, const juce::String& right); // "D:Free - 1/8T"

// What a click on the info area or on the about panel does to the panel and its badge.
enum class AboutAction
{
    none,
    showBoth,
    hideBoth
};
AboutAction aboutActionFor (bool clickedInfoArea, bool panelShowing);
} // namespace qv::editor
