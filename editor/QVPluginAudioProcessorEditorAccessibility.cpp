// What a screen reader and the keyboard find in the editor: every control's title and value
// text, the order of Tab and of the accessibility tree, and the keys the editor answers itself.
// Every change still goes through the handlers a mouse click or drag calls.
#include "QVPluginAudioProcessorEditor.h"

#include "EditorControls.h"
#include "EditorText.h"

#include <algorithm>
#include <cstddef>

namespace
{
using namespace qv::editor;

struct AccessibleItem
{
    juce::Component* component;
    const char* title; // nullptr: the component names itself (the info labels read their text)
};
} // namespace

void QVPluginAudioProcessorEditor::setUpAccessibility()
{
    setTitle (owner().getName());
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    setWantsKeyboardFocus (true);

    // Reading order: the display area, then the controls left to right and top to bottom, which
    // is also the order of the Tab key. Both delay knobs of a side are listed; one is hidden.
    const AccessibleItem items[] = {
        { tempoLabel.get(), nullptr },
        { signatureLabel.get(), nullptr },
        { delaySummaryLabel.get(), nullptr },
        { feedbackLoopLeft.get(), "Feedback loop left" },
        { panNeedleLeft.get(), "Pan needle left" },
        { wetDryBarLeft.get(), "Dry/wet bar left" },
        { outputSpeakerLeft.get(), "Output speaker left" },
        { feedbackLoopRight.get(), "Feedback loop right" },
        { panNeedleRight.get(), "Pan needle right" },
        { wetDryBarRight.get(), "Dry/wet bar right" },
        { outputSpeakerRight.get(), "Output speaker right" },
        { onButton.get(), "Power" },
        { inputGroup.get(), "Input" },
        { leftSelButton.get(), "Left input" },
        { stereoSelButton.get(), "Stereo input" },
        { rightSelButton.get(), "Right input" },
        { modeGroup.get(), "Channel mode" },
        { stereoModeButton.get(), "Stereo" },
        { linkModeButton.get(), "Link" },
        { pingPongModeButton.get(), "Ping-pong" },
        { delaySyncButton.get(), "Tempo sync" },
        { delayTripletButton.get(), "Triplet" },
        { delayDotButton.get(), "Dotted" },
        { delayKnobLeft.get(), "Delay left" },
        { delaySyncKnobLeft.get(), "Delay left" },
        { feedbackKnobLeft.get(), "Feedback left" },
        { panKnobLeft.get(), "Pan left" },
        { filterOnButton.get(), "Filter left" },
        { filterLPButton.get(), "Low-pass left" },
        { filterHPButton.get(), "High-pass left" },
        { frequencyKnobLeft.get(), "Filter frequency left" },
        { resonanceKnobLeft.get(), "Resonance left" },
        { dryWetKnobLeft.get(), "Dry/wet left" },
        { outputKnobLeft.get(), "Output left" },
        { delayKnobRight.get(), "Delay right" },
        { delaySyncKnobRight.get(), "Delay right" },
        { feedbackKnobRight.get(), "Feedback right" },
        { panKnobRight.get(), "Pan right" },
        { filterOnButtonB.get(), "Filter right" },
        { filterLPButtonB.get(), "Low-pass right" },
        { filterHPButtonB.get(), "High-pass right" },
        { frequencyKnobRight.get(), "Filter frequency right" },
        { resonanceKnobRight.get(), "Resonance right" },
        { dryWetKnobRight.get(), "Dry/wet right" },
        { outputKnobRight.get(), "Output right" },
        { infoButton.get(), "About" },
        { aboutPanel.get(), "Close about" },
    };
    // Only Tab and a screen reader give a control the keyboard focus. A click gives it to the
    // editor, which answers none of the keys a musician presses next (Space for the host's
    // transport, the arrows), so they reach the host.
    int order = 0;
    for (const auto& item : items)
    {
        item.component->setExplicitFocusOrder (++order);
        item.component->setMouseClickGrabsKeyboardFocus (false);
        if (item.title != nullptr)
            item.component->setTitle (item.title);
    }
    addMouseListener (&clickTakesFocus, true);
    aboutPanel->setDescription (owner().getName() + " " + versionString);

    // Each knob reads as its value label does after a refresh, and each display as the knob whose
    // value it pictures (in link mode the right-hand knobs follow the left-hand ones).
    delayKnobLeft->valueText = [this] { return freeDelayText (delayKnobLeft->value); };
    delayKnobRight->valueText = [this] { return freeDelayText (delayKnobRight->value); };
    delaySyncKnobLeft->valueText = [this] { return syncedDelayText (delaySyncKnobLeft->value, isTriplet, isDotted); };
    delaySyncKnobRight->valueText = [this] { return syncedDelayText (delaySyncKnobRight->value, isTriplet, isDotted); };
    struct Reading
    {
        qv::controls::ImageStripKnob* strip;
        const double* knobValue;
        juce::String (*text) (double);
    };
    const Reading readings[] = {
        { feedbackKnobLeft.get(), &feedbackKnobLeft->value, separatedPercentText },
        { feedbackLoopLeft.get(), &feedbackKnobLeft->value, separatedPercentText },
        { feedbackKnobRight.get(), &feedbackKnobRight->value, separatedPercentText },
        { feedbackLoopRight.get(), &feedbackKnobRight->value, separatedPercentText },
        { panKnobLeft.get(), &panKnobLeft->value, separatedPercentText },
        { panNeedleLeft.get(), &panKnobLeft->value, separatedPercentText },
        { panKnobRight.get(), &panKnobRight->value, separatedPercentText },
        { panNeedleRight.get(), &panKnobRight->value, separatedPercentText },
        { frequencyKnobLeft.get(), &frequencyKnobLeft->value, separatedPercentText },
        { frequencyKnobRight.get(), &frequencyKnobRight->value, separatedPercentText },
        { resonanceKnobLeft.get(), &resonanceKnobLeft->value, separatedPercentText },
        { resonanceKnobRight.get(), &resonanceKnobRight->value, separatedPercentText },
        { dryWetKnobLeft.get(), &dryWetKnobLeft->value, separatedPercentText },
        { wetDryBarLeft.get(), &dryWetKnobLeft->value, separatedPercentText },
        { dryWetKnobRight.get(), &dryWetKnobRight->value, separatedPercentText },
        { wetDryBarRight.get(), &dryWetKnobRight->value, separatedPercentText },
        { outputKnobLeft.get(), &outputKnobLeft->value, decibelText },
        { outputSpeakerLeft.get(), &outputKnobLeft->value, decibelText },
        { outputKnobRight.get(), &outputKnobRight->value, decibelText },
        { outputSpeakerRight.get(), &outputKnobRight->value, decibelText },
    };
    for (const auto& r : readings)
        r.strip->valueText = [value = r.knobValue, text = r.text] { return text (*value); };

    // Pictures that repeat what a control already says, and the backgrounds.
    juce::Component* const unnamed[] = {
        background.get(),        linkModePanel.get(),      delayDisplay.get(),     feedbackDisplay.get(),
        panDisplay.get(),        frequencyDisplay.get(),   resonanceDisplay.get(), dryWetDisplay.get(),
        outputDisplay.get(),     delayDisplayB.get(),      feedbackDisplayB.get(), panDisplayB.get(),
        frequencyDisplayB.get(), resonanceDisplayB.get(),  dryWetDisplayB.get(),   outputDisplayB.get(),
        delayArrowLeft.get(),    delayArrowRight.get(),    lowPassShapeLeft.get(), lowPassShapeRight.get(),
        highPassShapeLeft.get(), highPassShapeRight.get(), modeLegend.get(),       versionBadge.get(),
    };
    for (auto* component : unnamed)
        component->setAccessible (false);
}

bool QVPluginAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    auto* focused = getCurrentlyFocusedComponent();
    const bool focusInside = isParentOf (focused);

    if (key == juce::KeyPress::escapeKey && aboutPanel->isShowing())
    {
        buttonClicked (aboutPanel.get()); // as a click on the open panel
        return true;
    }

    if (key == juce::KeyPress::spaceKey && focusInside)
    {
        // The framework's keyboard click, which Return also makes: clicked() and then the
        // listeners, as for the mouse.
        if (auto* button = dynamic_cast<juce::Button*> (focused))
        {
            button->triggerClick();
            return true;
        }
    }

    if (key.isKeyCode (juce::KeyPress::tabKey))
    {
        // Round and round the controls in their order, from the first (or the last, backwards)
        // when none has the focus yet.
        const auto controls = createKeyboardFocusTraverser()->getAllComponents (this);
        if (controls.empty())
            return false;
        const bool backwards = key.getModifiers().isShiftDown();
        const auto count = static_cast<std::ptrdiff_t> (controls.size());
        const auto here = std::find (controls.begin(), controls.end(), focused) - controls.begin();
        const auto next = here == count ? (backwards ? count - 1 : 0) : (here + (backwards ? count - 1 : 1)) % count;
        auto* target = controls[static_cast<size_t> (next)];
        target->grabKeyboardFocus();
        focusRing->follow (target);
        return true;
    }

    return false;
}

void QVPluginAudioProcessorEditor::ClickTakesFocus::mouseDown (const juce::MouseEvent&)
{
    if (editor.hasKeyboardFocus (true) && ! editor.hasKeyboardFocus (false))
        editor.grabKeyboardFocus();
}

// Keyboard users follow the about panel: it takes the focus when it opens from the info area,
// and gives it back when it closes.
void QVPluginAudioProcessorEditor::aboutPanelFocus (bool opened)
{
    if (opened && infoButton->hasKeyboardFocus (false))
        aboutPanel->grabKeyboardFocus();
    else if (! opened && (aboutPanel->hasKeyboardFocus (false) || hasKeyboardFocus (false)))
        infoButton->grabKeyboardFocus();
}
