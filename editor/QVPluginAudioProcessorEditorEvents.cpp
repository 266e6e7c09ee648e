// What the editor does when the user operates a control: the parameters it writes, through the
// notifying setter, and link mode's copying. Displays mostly follow at the next refresh.
#include "QVPluginAudioProcessorEditor.h"

#include "EditorControls.h"
#include "EditorText.h"

namespace
{
using P = ParameterTable;
using namespace qv::editor;
} // namespace

// Index must be a valid position in the processor's parameter list, and the value is passed on as
// that parameter's normalised value, cast from double to float.
void QVPluginAudioProcessorEditor::write (int index, double value)
{
    // The notifying setter, so that hosts record the change as automation.
    owner().getParameters()[index]->setValueNotifyingHost (static_cast<float> (value));
}

void QVPluginAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    // A linear search for the binding of the moved slider; the first match writes and returns, and
    // a slider with no binding writes nothing.
    for (const auto& binding : knobBindings)
    {
        if (binding.knob != slider)
            continue;
        write (binding.parameter, *binding.value);
        // A negative linkedParameter means the knob has no right-hand twin; otherwise link mode
        // copies the same value to it, so both sides move together.
        if (binding.linkedParameter >= 0 && ! isUnlinked)
            write (binding.linkedParameter, *binding.value);
        return;
    }
}

void QVPluginAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // Read once before any branch runs, so the filter branches use the link state the click
    // started from.
    const bool linked = ! isUnlinked;

    if (button == onButton.get())
    {
        write (P::onButton, onButton->value);
    }
    else if (button == leftSelButton.get() || button == rightSelButton.get() || button == stereoSelButton.get())
    {
        // A radio group: the clicked input is on even if it was on before, and written last.
        leftSelButton->setButtonValue (button == leftSelButton.get() ? 1.0 : 0.0);
        rightSelButton->setButtonValue (button == rightSelButton.get() ? 1.0 : 0.0);
        stereoSelButton->setButtonValue (button == stereoSelButton.get() ? 1.0 : 0.0);
        // For a click on the right input, left (0) and stereo (0) are written here and right (1)
        // last, so the host never sees two inputs on after the final write.
        if (button != leftSelButton.get())
            write (P::leftSelButton, leftSelButton->value);
        if (button != rightSelButton.get())
            write (P::rightSelButton, rightSelButton->value);
        if (button != stereoSelButton.get())
            write (P::stereoSelButton, stereoSelButton->value);
        if (button == leftSelButton.get())
            write (P::leftSelButton, leftSelButton->value);
        else if (button == rightSelButton.get())
            write (P::rightSelButton, rightSelButton->value);
        else
            write (P::stereoSelButton, stereoSelButton->value);
    }
    else if (button == filterOnButton.get())
    {
        write (P::filterOnButton, filterOnButton->value);
        if (linked)
            write (P::filterOnButtonB, filterOnButton->value);
    }
    else if (button == filterLPButton.get() || button == filterHPButton.get())
    {
        // Low-pass and high-pass are a pair with exactly one on; the pictured filter shape on the
        // left follows the same choice.
        const bool lowPass = button == filterLPButton.get();
        filterLPButton->setButtonValue (lowPass ? 1.0 : 0.0);
        filterHPButton->setButtonValue (lowPass ? 0.0 : 1.0);
        write (P::filterLPButton, filterLPButton->value);
        write (P::filterHPButton, filterHPButton->value);
        lowPassShapeLeft->setVisible (lowPass);
        highPassShapeLeft->setVisible (! lowPass);
        if (linked)
        {
            filterLPButtonB->setButtonValue (lowPass ? 1.0 : 0.0);
            filterHPButtonB->setButtonValue (lowPass ? 0.0 : 1.0);
            // The right-hand parameters take the left-hand buttons' values, matching the B buttons
            // just set above.
            write (P::filterLPButtonB, filterLPButton->value);
            write (P::filterHPButtonB, filterHPButton->value);
            lowPassShapeRight->setVisible (lowPass);
            highPassShapeRight->setVisible (! lowPass);
        }
    }
    else if (button == filterOnButtonB.get())
    {
        write (P::filterOnButtonB, filterOnButtonB->value);
    }
    else if (button == filterLPButtonB.get() || button == filterHPButtonB.get())
    {
        const bool lowPass = button == filterLPButtonB.get();
        filterLPButtonB->setButtonValue (lowPass ? 1.0 : 0.0);
        filterHPButtonB->setButtonValue (lowPass ? 0.0 : 1.0);
        write (P::filterLPButtonB, filterLPButtonB->value);
        write (P::filterHPButtonB, filterHPButtonB->value);
        lowPassShapeRight->setVisible (lowPass);
        highPassShapeRight->setVisible (! lowPass);
    }
    else if (button == stereoModeButton.get())
    {
        // Link and ping-pong are written off before stereo is written on; the legend goes to its
        // stereo position, 0.
        stereoModeButton->setButtonValue (1.0);
        linkModeButton->setButtonValue (0.0);
        pingPongModeButton->setButtonValue (0.0);
        linkModePanel->setVisible (false);
        write (P::linkModeButton, linkModeButton->value);
        write (P::pingPongModeButton, pingPongModeButton->value);
        write (P::stereoModeButton, stereoModeButton->value);
        modeLegend->setKnobValue (0.0);
        updateDelayAndLinkView();
    }
    else if (button == linkModeButton.get())
    {
        linkModeButton->setButtonValue (1.0);
        stereoModeButton->setButtonValue (0.0);
        linkModePanel->setVisible (true);
        write (P::stereoModeButton, stereoModeButton->value);
        write (P::linkModeButton, linkModeButton->value);
        // The legend sits at 0.5 for link alone and at 1.0 when ping-pong is already on;
        // ping-pong's own parameter is not written here.
        modeLegend->setKnobValue (pingPongModeButton->value == 0.0 ? 0.5 : 1.0);
        // Entering link mode sends every left-hand value to its right-hand parameter, so both
        // sides start equal.
        copyLeftParametersToRight();
        updateDelayAndLinkView();
    }
    else if (button == pingPongModeButton.get())
    {
        // Its own value has already flipped; ping-pong always leaves link on.
        stereoModeButton->setButtonValue (0.0);
        linkModeButton->setButtonValue (1.0);
        linkModePanel->setVisible (true);
        write (P::stereoModeButton, stereoModeButton->value);
        write (P::linkModeButton, linkModeButton->value);
        write (P::pingPongModeButton, pingPongModeButton->value);
        // The legend shows 1.0 while ping-pong is on; turning it off drops it back to link's 0.5.
        if (isOn (pingPongModeButton->value))
            modeLegend->setKnobValue (1.0);
        else if (isOn (linkModeButton->value))
            modeLegend->setKnobValue (0.5);
        copyLeftParametersToRight();
        updateDelayAndLinkView();
    }
    else if (button == delaySyncButton.get())
    {
        // isSynced is set before updateDelayAndLinkView so that the view shows the synced or the
        // free delay knob to match.
        isSynced = isOn (delaySyncButton->value);
        write (P::delaySyncButton, delaySyncButton->value);
        updateDelayAndLinkView();
    }
    else if (button == delayTripletButton.get())
    {
        // Triplet and dotted exclude each other: clicking triplet turns dotted off, both as a flag
        // and as a written parameter, and the dotted branch below does the reverse.
        isTriplet = false;
        isDotted = false;
        isTriplet = isOn (delayTripletButton->value);
        write (P::delayTripletButton, delayTripletButton->value);
        delayDotButton->setButtonValue (0.0);
        write (P::delayDotButton, delayDotButton->value);
    }
    else if (button == delayDotButton.get())
    {
        isTriplet = false;
        isDotted = false;
        isDotted = isOn (delayDotButton->value);
        write (P::delayDotButton, delayDotButton->value);
        delayTripletButton->setButtonValue (0.0);
        write (P::delayTripletButton, delayTripletButton->value);
    }
    else if (button == aboutPanel.get() || button == infoButton.get())
    {
        // aboutActionFor picks the action from whether the info button was the one clicked and
        // whether the panel is already showing; for none, panel and badge stay as they are. The
        // focus moves only after the visibility has changed.
        switch (aboutActionFor (button == infoButton.get(), aboutPanel->isShowing()))
        {
            case AboutAction::showBoth:
                aboutPanel->setVisible (true);
                versionBadge->setVisible (true);
                aboutPanelFocus (true);
                break;
            case AboutAction::hideBoth:
                aboutPanel->setVisible (false);
                versionBadge->setVisible (false);
                aboutPanelFocus (false);
                break;
            case AboutAction::none:
                break;
        }
    }
}

void QVPluginAudioProcessorEditor::copyLeftParametersToRight()
{
    // When synced, the second write replaces the free knob's value with the synced knob's, so
    // delayRight ends up with whichever knob the left side shows.
    write (P::delayRight, delayKnobLeft->value);
    if (isSynced)
        write (P::delayRight, delaySyncKnobLeft->value);

    write (P::feedbackRight, feedbackKnobLeft->value);
    write (P::panRight, panKnobLeft->value);
    write (P::filterFreqRight, frequencyKnobLeft->value);
    write (P::filterResRight, resonanceKnobLeft->value);
    write (P::mixRight, dryWetKnobLeft->value);
    write (P::outputRight, outputKnobLeft->value);

    // Both sides' filter type parameters are written from the left-hand buttons.
    write (P::filterLPButton, filterLPButton->value);
    write (P::filterHPButton, filterHPButton->value);
    write (P::filterLPButtonB, filterLPButton->value);
    write (P::filterHPButtonB, filterHPButton->value);

    // When neither left-hand type button reads as on, the right-hand shapes keep their current
    // visibility.
    if (isOn (filterLPButton->value))
    {
        lowPassShapeRight->setVisible (true);
        highPassShapeRight->setVisible (false);
    }
    else if (isOn (filterHPButton->value))
    {
        lowPassShapeRight->setVisible (false);
        highPassShapeRight->setVisible (true);
    }
}

//==============================================================================
