// The 50 ms refresh: the parameters and the host's tempo polled, and every control, label and
// graphic brought up to date; updateDelayAndLinkView for the delay section and link mode.
#include "QVPluginAudioProcessorEditor.h"

#include "EditorControls.h"
#include "EditorText.h"

#include <cstddef>
#include <initializer_list>

namespace
{
using P = ParameterTable;
using namespace qv::editor;

constexpr std::size_t slotOf (int parameterIndex) noexcept
{
    for (std::size_t i = 0; i < QVPluginAudioProcessorEditor::watchedParameters.size(); ++i)
        if (QVPluginAudioProcessorEditor::watchedParameters[i] == parameterIndex)
            return i;
    return QVPluginAudioProcessorEditor::watchedParameters.size();
}
} // namespace

void QVPluginAudioProcessorEditor::timerCallback()
{
    const auto position = owner().getHostPosition();

    std::array<float, watchedParameters.size()> values {};
    for (std::size_t i = 0; i < watchedParameters.size(); ++i)
        values[i] = parameter (watchedParameters[i]);

    setInfoTexts (position);

    const float linkValue = values[slotOf (P::linkModeButton)];
    for (const int index : refreshOrder)
    {
        const auto slot = slotOf (index);
        const float v = values[slot];
        if (v != lastValues[slot]) // true for a NaN as well
            refresh (index, v, linkValue);
        lastValues[slot] = v;
    }

    delaySummaryLabel->setText (summaryText (delayTextLeft, delayTextRight), juce::dontSendNotification);
}

void QVPluginAudioProcessorEditor::refresh (int index, float value, float linkValueThisTick)
{
    const double v = value;
    const bool linked = ! isUnlinked;
    const auto setText = [] (juce::Label& label, const juce::String& text)
    { label.setText (text, juce::dontSendNotification); };

    const auto setCutoff = [] (auto& lowPass, auto& highPass, double cutoff)
    {
        lowPass.cutoffValue = static_cast<float> (cutoff);
        lowPass.updateShape();
        highPass.cutoffValue = static_cast<float> (cutoff);
        highPass.updateShape();
    };
    const auto setLine = [] (auto& lowPass, auto& highPass, double resonance)
    {
        lowPass.lineValue = static_cast<float> (resonance);
        lowPass.updateShape();
        highPass.lineValue = static_cast<float> (1.0 - resonance);
        highPass.updateShape();
    };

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
        {
            feedbackKnobLeft->setKnobValue (v);
            const double knob = feedbackKnobLeft->value;
            const auto text = separatedPercentText (knob);
            setText (*feedbackDisplay, text);
            feedbackLoopLeft->setKnobValue (knob);
            if (linked)
            {
                setText (*feedbackDisplayB, text);
                feedbackLoopRight->setKnobValue (1.0 - knob);
                feedbackKnobRight->setKnobValue (knob);
            }
            break;
        }

        case P::feedbackRight:
            feedbackKnobRight->setKnobValue (v);
            setText (*feedbackDisplayB, separatedPercentText (feedbackKnobRight->value));
            feedbackLoopRight->setKnobValue (1.0 - feedbackKnobRight->value);
            break;

        case P::panLeft:
        {
            panKnobLeft->setKnobValue (v);
            const double knob = panKnobLeft->value;
            const auto text = separatedPercentText (knob);
            setText (*panDisplay, text);
            panNeedleLeft->setKnobValue (knob);
            if (linked)
            {
                setText (*panDisplayB, text);
                panNeedleRight->setKnobValue (knob);
                panKnobRight->setKnobValue (knob);
            }
            break;
        }

        case P::panRight:
            panKnobRight->setKnobValue (v);
            setText (*panDisplayB, separatedPercentText (panKnobRight->value));
            panNeedleRight->setKnobValue (panKnobRight->value);
            break;

        case P::filterOnButton:
            filterOnButton->setButtonValue (v);
            if (linked)
                filterOnButtonB->setButtonValue (v);
            break;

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
        {
            frequencyKnobLeft->setKnobValue (v);
            const double knob = frequencyKnobLeft->value;
            const auto text = separatedPercentText (knob);
            setText (*frequencyDisplay, text);
            setCutoff (*lowPassShapeLeft, *highPassShapeLeft, knob);
            if (linked)
            {
                setText (*frequencyDisplayB, text);
                setCutoff (*lowPassShapeRight, *highPassShapeRight, knob);
                frequencyKnobRight->setKnobValue (knob);
            }
            break;
        }

        case P::filterFreqRight:
            frequencyKnobRight->setKnobValue (v);
            setText (*frequencyDisplayB, separatedPercentText (frequencyKnobRight->value));
            setCutoff (*lowPassShapeRight, *highPassShapeRight, frequencyKnobRight->value);
            break;

        case P::filterResLeft:
        {
            resonanceKnobLeft->setKnobValue (v);
            const double knob = resonanceKnobLeft->value;
            const auto text = separatedPercentText (knob);
            setText (*resonanceDisplay, text);
            setLine (*lowPassShapeLeft, *highPassShapeLeft, knob);
            if (linked)
            {
                setText (*resonanceDisplayB, text);
                setLine (*lowPassShapeRight, *highPassShapeRight, knob);
                resonanceKnobRight->setKnobValue (knob);
            }
            break;
        }

        case P::filterResRight:
            resonanceKnobRight->setKnobValue (v);
            setText (*resonanceDisplayB, separatedPercentText (resonanceKnobRight->value));
            setLine (*lowPassShapeRight, *highPassShapeRight, resonanceKnobRight->value);
            break;

        case P::mixLeft:
        {
            dryWetKnobLeft->setKnobValue (v);
            const double knob = dryWetKnobLeft->value;
            const auto text = separatedPercentText (knob);
            setText (*dryWetDisplay, text);
            wetDryBarLeft->setKnobValue (knob);
            if (linked)
            {
                setText (*dryWetDisplayB, text);
                wetDryBarRight->setKnobValue (knob);
                dryWetKnobRight->setKnobValue (knob);
            }
            break;
        }

        case P::mixRight:
            dryWetKnobRight->setKnobValue (v);
            setText (*dryWetDisplayB, separatedPercentText (dryWetKnobRight->value));
            wetDryBarRight->setKnobValue (dryWetKnobRight->value);
            break;

        case P::outputLeft:
        {
            outputKnobLeft->setKnobValue (v);
            const double knob = outputKnobLeft->value;
            const auto text = decibelText (knob);
            setText (*outputDisplay, text);
            outputSpeakerLeft->setKnobValue (knob);
            if (linked)
            {
                setText (*outputDisplayB, text);
                outputSpeakerRight->setKnobValue (knob);
                outputKnobRight->setKnobValue (knob);
            }
            break;
        }

        case P::outputRight:
            outputKnobRight->setKnobValue (v);
            setText (*outputDisplayB, decibelText (outputKnobRight->value));
            outputSpeakerRight->setKnobValue (outputKnobRight->value);
            break;

        default:
            break;
    }
}

void QVPluginAudioProcessorEditor::updateDelayAndLinkView()
{
    isUnlinked = ! isOn (linkModeButton->value);
    isPingPong = isOn (pingPongModeButton->value);

    // The link panel covers the right-hand row, also when a host turns ping-pong on without link:
    // the row's controls must not show through it.
    const bool rightRowShown = isUnlinked && ! linkModePanel->isVisible();
    delayKnobLeft->setVisible (! isSynced);
    delaySyncKnobLeft->setVisible (isSynced);
    delayKnobRight->setVisible (rightRowShown && ! isSynced);
    delaySyncKnobRight->setVisible (rightRowShown && isSynced);
    for (juce::Component* c : std::initializer_list<juce::Component*> {
             feedbackKnobRight.get(), panKnobRight.get(), frequencyKnobRight.get(), resonanceKnobRight.get(),
             dryWetKnobRight.get(), outputKnobRight.get(), filterOnButtonB.get(), filterLPButtonB.get(),
             filterHPButtonB.get() })
        c->setVisible (rightRowShown);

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
            delaySyncKnobRight->setKnobValue (delaySyncKnobLeft->value);
            delayArrowRight->setArrowValue (arrowLeft);
            delayDisplayB->setText (textLeft, juce::dontSendNotification);
            delayTextRight = textLeft;
        }
    }
    else
    {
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

    if (! isUnlinked)
    {
        feedbackDisplayB->setText (percentText (feedbackKnobLeft->value), juce::dontSendNotification);
        feedbackLoopRight->setKnobValue (1.0 - feedbackKnobLeft->value);
        feedbackKnobRight->setKnobValue (feedbackKnobLeft->value);

        panDisplayB->setText (percentText (panKnobLeft->value), juce::dontSendNotification);
        panNeedleRight->setKnobValue (panKnobLeft->value);
        panKnobRight->setKnobValue (panKnobLeft->value);

        filterOnButtonB->setButtonValue (filterOnButton->value);
        filterLPButtonB->setButtonValue (filterLPButton->value);
        filterHPButtonB->setButtonValue (filterHPButton->value);

        frequencyDisplayB->setText (percentText (frequencyKnobLeft->value), juce::dontSendNotification);
        lowPassShapeRight->cutoffValue = static_cast<float> (frequencyKnobLeft->value);
        lowPassShapeRight->updateShape();
        highPassShapeRight->cutoffValue = static_cast<float> (frequencyKnobLeft->value);
        highPassShapeRight->updateShape();
        frequencyKnobRight->setKnobValue (frequencyKnobLeft->value);

        resonanceDisplayB->setText (percentText (resonanceKnobLeft->value), juce::dontSendNotification);
        lowPassShapeRight->lineValue = static_cast<float> (resonanceKnobLeft->value);
        lowPassShapeRight->updateShape();
        highPassShapeRight->lineValue = static_cast<float> (1.0 - resonanceKnobLeft->value);
        highPassShapeRight->updateShape();
        resonanceKnobRight->setKnobValue (resonanceKnobLeft->value);

        dryWetDisplayB->setText (percentText (dryWetKnobLeft->value), juce::dontSendNotification);
        wetDryBarRight->setKnobValue (dryWetKnobLeft->value);
        dryWetKnobRight->setKnobValue (dryWetKnobLeft->value);

        outputDisplayB->setText (decibelText (outputKnobLeft->value), juce::dontSendNotification);
        outputSpeakerRight->setKnobValue (outputKnobLeft->value);
        outputKnobRight->setKnobValue (outputKnobLeft->value);
    }

    delaySummaryLabel->setText (summaryText (delayTextLeft, delayTextRight), juce::dontSendNotification);
    repaint();
}
