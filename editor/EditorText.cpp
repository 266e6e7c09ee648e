/*
 * Turns normalized control values in the range 0 to 1, plus host tempo and signature, into the
 * display strings the editor shows. It also decides what a click does to the about panel. Each
 * function is stateless. Only the synced-delay text depends on the engine, which supplies the note
 * division.
 */
#include "EditorText.h"

#include "../engine/qDelaySyncCS.h"

#include <cmath>

namespace qv::editor
{
juce::String percentText (double value)
{
    return juce::String (value * 100.0, 1) + "%";
}

juce::String separatedPercentText (double value)
{
    return juce::String (value * 100.0, 1) + " %";
}

juce::String decibelText (double value)
{
    // Maps the range 0 to 1 linearly onto -12 to +12 dB, so 0.25 gives 0.25 * 24 - 12 = -6.0db.
    return juce::String (value * 24.0 - 12.0, 1) + "db";
}

juce::String freeDelayText (double value)
{
    return juce::String (value * 1000.0, 1) + "ms";
}

juce::String syncedDelayText (double value, bool triplet, bool dotted)
{
    // The engine's own mapping, so that the text names the note the engine plays.
    auto text = "1/" + juce::String (qDelaySyncCS::noteDivision (static_cast<float> (value)));
    if (triplet)
        text << "T";
    if (dotted)
        text << ".";
    return text;
}

float syncedArrowValue (double value)
{
    // Truncates into one of seven steps, so 0.5 gives trunc(3.5) = 3, which is 3/7 ≈ 0.4286. Only
    // an input of exactly 1.0 reaches 7/7 = 1.
    return static_cast<float> (std::trunc (value * 7.0)) / 7.0f;
}

juce::String tempoText (double bpm)
{
    return juce::String (bpm, 2) + " BPM";
}

juce::String signatureText (int numerator, int denominator)
{
    return "Sig: " + juce::String (numerator) + "/" + juce::String (denominator);
}

juce::String summaryText (const juce::String& left, const juce::String& right)
{
    return "D:" + left + " - " + right;
}

AboutAction aboutActionFor (bool clickedInfoArea, bool panelShowing)
{
    // While the panel is up, any click hides it and its badge, whether or not it landed on the
    // info area.
    if (panelShowing)
        return AboutAction::hideBoth;
    return clickedInfoArea ? AboutAction::showBoth : AboutAction::none;
}
} // namespace qv::editor
