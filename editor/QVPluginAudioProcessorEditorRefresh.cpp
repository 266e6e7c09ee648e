// The 50 ms refresh: the parameters and the host's tempo polled, and every control, label and
// graphic brought up to date; updateDelayAndLinkView for the delay section and link mode.
#include "QVPluginAudioProcessorEditor.h"

#include "EditorControls.h"
#include "EditorText.h"

#include <cstddef>
#include <functional>
#include <initializer_list>

namespace
{
using P = ParameterTable;
using namespace qv::editor;

// A linear search, usable at compile time: the position of parameterIndex in watchedParameters, or
// size(), one past the last slot, when it is not watched.
constexpr std::size_t slotOf (int parameterIndex) noexcept
{
    for (std::size_t i = 0; i < QVPluginAudioProcessorEditor::watchedParameters.size(); ++i)
        if (QVPluginAudioProcessorEditor::watchedParameters[i] == parameterIndex)
            return i;
    return QVPluginAudioProcessorEditor::watchedParameters.size();
}

// dontSendNotification, so refreshing a label calls none of its listeners.
void setText (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
}

// Both filter pictures take the same cutoff and each redraws its shape after the value changes.
template <typename LowPass, typename HighPass> void setCutoff (LowPass& lowPass, HighPass& highPass, double cutoff)
{
    lowPass.cutoffValue = static_cast<float> (cutoff);
    lowPass.updateShape();
    highPass.cutoffValue = static_cast<float> (cutoff);
    highPass.updateShape();
}

template <typename LowPass, typename HighPass> void setLine (LowPass& lowPass, HighPass& highPass, double resonance)
{
    lowPass.lineValue = static_cast<float> (resonance);
    lowPass.updateShape();
    highPass.lineValue = static_cast<float> (1.0 - resonance);
    highPass.updateShape();
}
} // namespace

// Builds, per call, the left and right knob, value label and picture updater for one knob row,
// plus the text function for its own labels and the one used when link mode mirrors the left value
// onto the right.
QVPluginAudioProcessorEditor::KnobRow QVPluginAudioProcessorEditor::knobRow (int parameter)
{
    // The knob and label are held by reference, so a KnobRow must not outlive the editor's
    // controls.
    const auto side = [] (auto& knob, auto& label, std::function<void (double)> show) {
        return KnobSide { *knob, *label, std::move (show) };
    };
    // The left and right parameter of each pair give the same row; the caller chooses which side
    // to refresh.
    switch (parameter)
    {
        case P::feedbackLeft:
        case P::feedbackRight:
            // The right loop's picture runs the other way round.
            return { side (feedbackKnobLeft, feedbackDisplay,
                           [this] (double v) { feedbackLoopLeft->setKnobValue (v); }),
                     side (feedbackKnobRight, feedbackDisplayB,
                           [this] (double v) { feedbackLoopRight->setKnobValue (1.0 - v); }),
                     separatedPercentText, percentText };
        case P::panLeft:
        case P::panRight:
            return { side (panKnobLeft, panDisplay, [this] (double v) { panNeedleLeft->setKnobValue (v); }),
                     side (panKnobRight, panDisplayB, [this] (double v) { panNeedleRight->setKnobValue (v); }),
                     separatedPercentText, percentText };
        case P::filterFreqLeft:
        case P::filterFreqRight:
            return { side (frequencyKnobLeft, frequencyDisplay,
                           [this] (double v) { setCutoff (*lowPassShapeLeft, *highPassShapeLeft, v); }),
                     side (frequencyKnobRight, frequencyDisplayB,
                           [this] (double v) { setCutoff (*lowPassShapeRight, *highPassShapeRight, v); }),
                     separatedPercentText, percentText };
        case P::filterResLeft:
        case P::filterResRight:
            return { side (resonanceKnobLeft, resonanceDisplay,
                           [this] (double v) { setLine (*lowPassShapeLeft, *highPassShapeLeft, v); }),
                     side (resonanceKnobRight, resonanceDisplayB,
                           [this] (double v) { setLine (*lowPassShapeRight, *highPassShapeRight, v); }),
                     separatedPercentText, percentText };
        case P::mixLeft:
        case P::mixRight:
            return { side (dryWetKnobLeft, dryWetDisplay, [this] (double v) { wetDryBarLeft->setKnobValue (v); }),
                     side (dryWetKnobRight, dryWetDisplayB, [this] (double v) { wetDryBarRight->setKnobValue (v); }),
                     separatedPercentText, percentText };
        // Any other index falls through to the output row; the jassert checks this in debug builds
        // only.
        default:
            jassert (parameter == P::outputLeft || parameter == P::outputRight);
            return { side (outputKnobLeft, outputDisplay, [this] (double v) { outputSpeakerLeft->setKnobValue (v); }),
                     side (outputKnobRight, outputDisplayB,
                           [this] (double v) { outputSpeakerRight->setKnobValue (v); }),
                     decibelText, decibelText };
    }
}

// A left-hand value from the host: its own strip, and in link mode the right-hand one too, whose
// parameter stays as it is.
void QVPluginAudioProcessorEditor::refreshLeft (const KnobRow& row, float v, bool linked)
{
    // The label and picture use the value read back from the knob after it is set, not the raw
    // float, so they agree with what the knob holds.
    row.left.knob.setKnobValue (v);
    const double knob = row.left.knob.value;
    const auto text = row.text (knob);
    setText (row.left.label, text);
    row.left.show (knob);
    // In link mode the right-hand label gets the same separated text as the left, and the right
    // knob copies the left knob's value.
    if (linked)
    {
        setText (row.right.label, text);
        row.right.show (knob);
        row.right.knob.setKnobValue (knob);
    }
}

// A right-hand value changes only its own side; link mode's copying runs only from the left.
void QVPluginAudioProcessorEditor::refreshRight (const KnobRow& row, float v)
{
    row.right.knob.setKnobValue (v);
    setText (row.right.label, row.text (row.right.knob.value));
    row.right.show (row.right.knob.value);
}

// Link mode shows the left-hand values on the right, in the unseparated form.
void QVPluginAudioProcessorEditor::mirror (const KnobRow& row)
{
    // Unlike refreshLeft, the right label gets linkText, the unseparated form; for output both
    // forms are decibelText.
    const double knob = row.left.knob.value;
    setText (row.right.label, row.linkText (knob));
    row.right.show (knob);
    row.right.knob.setKnobValue (knob);
}

void QVPluginAudioProcessorEditor::timerCallback()
{
    // The host position is read once per tick and passed on to the info texts.
    const auto position = owner().getHostPosition();

    // Every watched parameter is read before any refresh runs, so all refreshes of one tick work
    // from the same snapshot.
    std::array<float, watchedParameters.size()> values {};
    for (std::size_t i = 0; i < watchedParameters.size(); ++i)
        values[i] = parameter (watchedParameters[i]);

    setInfoTexts (position);

    // The link value comes from this snapshot, so the ping-pong case can test link even when
    // link's own refresh has not yet run this tick.
    const float linkValue = values[slotOf (P::linkModeButton)];
    for (std::size_t i = 0; i < watchedParameters.size(); ++i)
    {
        const float v = values[i];
        // Only changed values are refreshed, so an unchanged tick redraws nothing but the info
        // texts and the summary.
        if (v != lastValues[i]) // true for a NaN as well
            refresh (watchedParameters[i], v, linkValue);
        // The stored value is updated for every slot, changed or not, after the comparison.
        lastValues[i] = v;
    }

    // Rebuilt each tick from the two delay texts kept by updateDelayAndLinkView.
    delaySummaryLabel->setText (summaryText (delayTextLeft, delayTextRight), juce::dontSendNotification);
}

void QVPluginAudioProcessorEditor::refresh (int index, float value, float linkValueThisTick)
{
    const double v = value;
    // Read at each call; a link change handled earlier in the same tick has already reset
    // isUnlinked through updateDelayAndLinkView, so later parameters of that tick see the new
    // state.
    const bool linked = ! isUnlinked;
    switch (index)
    {
        case P::onButton:
            onButton->setButtonValue (v);
            break;
        case P::leftSelButton:
            leftSelButton->setButtonValue (v);
            break;
        case P::rightSelButton:
            rightSelButton->setButtonValue (v);
            break;
        case P::stereoSelButton:
            stereoSelButton->setButtonValue (v);
            break;

        // Only an on value moves the panel and the legend; an off value changes just this button
        // and leaves the panel to the mode that is now on.
        case P::stereoModeButton:
            stereoModeButton->setButtonValue (v);
            if (isOn (v))
            {
                linkModePanel->setVisible (false);
                modeLegend->setKnobValue (0.0);
            }
            updateDelayAndLinkView();
            break;

        case P::linkModeButton:
            linkModeButton->setButtonValue (v);
            if (isOn (v))
            {
                linkModePanel->setVisible (true);
                modeLegend->setKnobValue (0.5);
            }
            updateDelayAndLinkView();
            break;

        // Ping-pong turning off moves the legend back to 0.5 only if link is on in this tick's
        // snapshot; otherwise the legend stays where it was.
        case P::pingPongModeButton:
            pingPongModeButton->setButtonValue (v);
            if (isOn (v))
            {
                linkModePanel->setVisible (true);
                modeLegend->setKnobValue (1.0);
            }
            else if (isOn (linkValueThisTick))
            {
                modeLegend->setKnobValue (0.5);
            }
            updateDelayAndLinkView();
            break;

        case P::delaySyncButton:
            delaySyncButton->setButtonValue (v);
            // The flag is set before updateDelayAndLinkView, which picks the visible delay knob
            // and the display text from it.
            isSynced = isOn (v);
            updateDelayAndLinkView();
            break;

        case P::delayTripletButton:
            delayTripletButton->setButtonValue (v);
            isTriplet = isOn (v);
            updateDelayAndLinkView();
            break;

        case P::delayDotButton:
            delayDotButton->setButtonValue (v);
            isDotted = isOn (v);
            updateDelayAndLinkView();
            break;

        // The free and the synced knob share one parameter; only the knob matching isSynced is
        // visible.
        case P::delayLeft:
            delayKnobLeft->setKnobValue (v);
            delaySyncKnobLeft->setKnobValue (v);
            updateDelayAndLinkView();
            break;

        case P::delayRight:
            delayKnobRight->setKnobValue (v);
            delaySyncKnobRight->setKnobValue (v);
            updateDelayAndLinkView();
            break;

        case P::feedbackLeft:
        case P::panLeft:
            refreshLeft (knobRow (index), v, linked);
            break;

        case P::feedbackRight:
        case P::panRight:
            refreshRight (knobRow (index), v);
            break;

        // In link mode the right-hand button copies the left one; the right-hand parameter itself
        // is not written.
        case P::filterOnButton:
            filterOnButton->setButtonValue (v);
            if (linked)
                filterOnButtonB->setButtonValue (v);
            break;

        // An off value leaves the shapes as they are; the high-pass case below shows its shape
        // when it turns on.
        case P::filterLPButton:
            filterLPButton->setButtonValue (v);
            if (isOn (v))
            {
                lowPassShapeLeft->setVisible (true);
                highPassShapeLeft->setVisible (false);
            }
            if (linked)
            {
                filterLPButtonB->setButtonValue (v);
                if (isOn (v))
                {
                    lowPassShapeRight->setVisible (true);
                    highPassShapeRight->setVisible (false);
                }
            }
            break;

        case P::filterHPButton:
            filterHPButton->setButtonValue (v);
            if (isOn (v))
            {
                lowPassShapeLeft->setVisible (false);
                highPassShapeLeft->setVisible (true);
            }
            if (linked)
            {
                filterHPButtonB->setButtonValue (v);
                if (isOn (v))
                {
                    lowPassShapeRight->setVisible (false);
                    highPassShapeRight->setVisible (true);
                }
            }
            break;

        case P::filterOnButtonB:
            filterOnButtonB->setButtonValue (v);
            break;

        case P::filterLPButtonB:
            filterLPButtonB->setButtonValue (v);
            if (isOn (v))
            {
                lowPassShapeRight->setVisible (true);
                highPassShapeRight->setVisible (false);
            }
            break;

        case P::filterHPButtonB:
            filterHPButtonB->setButtonValue (v);
            if (isOn (v))
            {
                lowPassShapeRight->setVisible (false);
                highPassShapeRight->setVisible (true);
            }
            break;

        case P::filterFreqLeft:
        case P::filterResLeft:
        case P::mixLeft:
        case P::outputLeft:
            refreshLeft (knobRow (index), v, linked);
            break;

        case P::filterFreqRight:
        case P::filterResRight:
        case P::mixRight:
        case P::outputRight:
            refreshRight (knobRow (index), v);
            break;

        default:
            break;
    }
}

void QVPluginAudioProcessorEditor::updateDelayAndLinkView()
{
    // Both flags are derived from the button values each time, so every caller gets them
    // consistent with the buttons.
    isUnlinked = ! isOn (linkModeButton->value);
    isPingPong = isOn (pingPongModeButton->value);

    // The link panel covers the right-hand row, also when a host turns ping-pong on without link:
    // the row's controls must not show through it.
    const bool rightRowShown = isUnlinked && ! linkModePanel->isVisible();
    // The left delay knobs depend only on sync, while the right-hand ones also need the right row
    // to be shown.
    delayKnobLeft->setVisible (! isSynced);
    delaySyncKnobLeft->setVisible (isSynced);
    delayKnobRight->setVisible (rightRowShown && ! isSynced);
    delaySyncKnobRight->setVisible (rightRowShown && isSynced);
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             feedbackKnobRight.get(), panKnobRight.get(), frequencyKnobRight.get(), resonanceKnobRight.get(),
             dryWetKnobRight.get(), outputKnobRight.get(), filterOnButtonB.get(), filterLPButtonB.get(),
             filterHPButtonB.get() })
        c->setVisible (rightRowShown);

    // Synced: the arrow and the text come from the synced knob and the triplet and dotted flags,
    // and in link mode the right side copies the left.
    if (isSynced)
    {
        const float arrowLeft = syncedArrowValue (delaySyncKnobLeft->value);
        const auto textLeft = syncedDelayText (delaySyncKnobLeft->value, isTriplet, isDotted);
        delayTextLeft = textLeft;
        delayArrowLeft->setArrowValue (arrowLeft);
        delayDisplay->setText (textLeft, juce::dontSendNotification);

        if (isUnlinked)
        {
            const auto textRight = syncedDelayText (delaySyncKnobRight->value, isTriplet, isDotted);
            delayTextRight = textRight;
            delayArrowRight->setArrowValue (syncedArrowValue (delaySyncKnobRight->value));
            delayDisplayB->setText (textRight, juce::dontSendNotification);
        }
        else
        {
            // The hidden right synced knob takes the left value, so its value and the right
            // display match what is shown.
            delaySyncKnobRight->setKnobValue (delaySyncKnobLeft->value);
            delayArrowRight->setArrowValue (arrowLeft);
            delayDisplayB->setText (textLeft, juce::dontSendNotification);
            delayTextRight = textLeft;
        }
    }
    else
    {
        // The summary records "Free" for free time, while the display itself shows the free delay
        // text for the knob's value.
        delayTextLeft = "Free";
        const auto textLeft = freeDelayText (delayKnobLeft->value);
        delayArrowLeft->setArrowValue (static_cast<float> (delayKnobLeft->value));
        delayDisplay->setText (textLeft, juce::dontSendNotification);

        if (isUnlinked)
        {
            delayTextRight = "Free";
            delayDisplayB->setText (freeDelayText (delayKnobRight->value), juce::dontSendNotification);
            delayArrowRight->setArrowValue (static_cast<float> (delayKnobRight->value));
        }
        else
        {
            delayKnobRight->setKnobValue (delayKnobLeft->value);
            delayArrowRight->setArrowValue (static_cast<float> (delayKnobLeft->value));
            delayDisplayB->setText (textLeft, juce::dontSendNotification);
            delayTextRight = "Free";
        }
    }

    // In link mode every right-hand knob row and filter button copies its left-hand twin, on top
    // of the delay section handled above.
    if (! isUnlinked)
    {
        mirror (knobRow (P::feedbackLeft));
        mirror (knobRow (P::panLeft));
        filterOnButtonB->setButtonValue (filterOnButton->value);
        filterLPButtonB->setButtonValue (filterLPButton->value);
        filterHPButtonB->setButtonValue (filterHPButton->value);
        for (const int left : { P::filterFreqLeft, P::filterResLeft, P::mixLeft, P::outputLeft })
            mirror (knobRow (left));
    }

    delaySummaryLabel->setText (summaryText (delayTextLeft, delayTextRight), juce::dontSendNotification);
    // Repaints the whole editor once after all the changes above.
    repaint();
}
