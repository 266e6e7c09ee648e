#include "QVPluginAudioProcessorEditor.h"

#include "EditorControls.h"
#include "EditorLayout.h"
#include "EditorText.h"

#include <cmath>
#include <cstddef>
#include <type_traits>

namespace
{
using P = ParameterTable;
namespace layout = qv::layout;
using namespace qv::editor;

juce::Rectangle<int> rect (const layout::Bounds& b)
{
    return { b.x, b.y, b.w, b.h };
}

bool isOn (double v) noexcept
{
    return v == 1.0;
}

// Kept until the module is unloaded: the framework's default look and feel only holds a weak
// reference, and the editors of every instance share it. Its V2 look is the framework's part;
// the typeface names the labels ask for resolve to the fonts compiled into the plug-in.
std::unique_ptr<juce::LookAndFeel_V2>& sharedLookAndFeelHolder()
{
    static std::unique_ptr<juce::LookAndFeel_V2> holder;
    return holder;
}

constexpr std::size_t slotOf (int parameterIndex) noexcept
{
    for (std::size_t i = 0; i < QVPluginAudioProcessorEditor::watchedParameters.size(); ++i)
        if (QVPluginAudioProcessorEditor::watchedParameters[i] == parameterIndex)
            return i;
    return QVPluginAudioProcessorEditor::watchedParameters.size();
}
} // namespace

juce::LookAndFeel_V2* QVPluginAudioProcessorEditor::getSharedLookAndFeel() noexcept
{
    return sharedLookAndFeelHolder().get();
}

QVPluginAudioProcessorEditor::QVPluginAudioProcessorEditor (QVPluginAudioProcessor& p)
    : juce::AudioProcessorEditor (p)
{
    auto& shared = sharedLookAndFeelHolder();
    if (shared == nullptr)
        shared = std::make_unique<QVLookAndFeel>();
    juce::LookAndFeel::setDefaultLookAndFeel (shared.get());
    shared->setColour (juce::Slider::backgroundColourId, juce::Colour (0x33BCBEC1));
    shared->setColour (juce::Slider::thumbColourId, juce::Colour (0x00000000));
    shared->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    shared->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0x70000000));

    background = std::make_unique<qGUIDelayBGZT>();
    addAndMakeVisible (*background);
    background->setBounds (rect (layout::background));

    linkModePanel = std::make_unique<qGUILinkModeBGZT>();
    addChildComponent (*linkModePanel);
    linkModePanel->setBounds (rect (layout::linkModePanel));

    owner().editorWidth = layout::editorWidth;
    owner().editorHeight = layout::editorHeight;

    const auto addSwitch = [this] (auto& control, const layout::Bounds& bounds, int index)
    {
        control = std::make_unique<typename std::remove_reference_t<decltype (control)>::element_type>();
        addAndMakeVisible (*control);
        control->addListener (this);
        control->setBounds (rect (bounds));
        control->setButtonValue (static_cast<double> (parameter (index)));
    };

    addSwitch (onButton, layout::onButton, P::onButton);
    addSwitch (leftSelButton, layout::leftSelButton, P::leftSelButton);
    addSwitch (rightSelButton, layout::rightSelButton, P::rightSelButton);
    addSwitch (stereoSelButton, layout::stereoSelButton, P::stereoSelButton);
    addSwitch (stereoModeButton, layout::stereoModeButton, P::stereoModeButton);
    addSwitch (linkModeButton, layout::linkModeButton, P::linkModeButton);
    if (isOn (linkModeButton->value))
        linkModePanel->setVisible (true);
    addSwitch (pingPongModeButton, layout::pingPongModeButton, P::pingPongModeButton);
    addSwitch (delaySyncButton, layout::delaySyncButton, P::delaySyncButton);
    isSynced = isOn (delaySyncButton->value);
    addSwitch (delayTripletButton, layout::delayTripletButton, P::delayTripletButton);
    isTriplet = isOn (delayTripletButton->value);
    addSwitch (delayDotButton, layout::delayDotButton, P::delayDotButton);
    isDotted = isOn (delayDotButton->value);
    addSwitch (filterOnButton, layout::filterOnButton, P::filterOnButton);
    addSwitch (filterLPButton, layout::filterLPButton, P::filterLPButton);
    addSwitch (filterHPButton, layout::filterHPButton, P::filterHPButton);
    addSwitch (filterOnButtonB, layout::filterOnButtonB, P::filterOnButtonB);
    addSwitch (filterLPButtonB, layout::filterLPButtonB, P::filterLPButtonB);
    addSwitch (filterHPButtonB, layout::filterHPButtonB, P::filterHPButtonB);

    const auto addKnob = [this] (auto& control, const layout::Bounds& bounds, int index)
    {
        control = std::make_unique<typename std::remove_reference_t<decltype (control)>::element_type>();
        addAndMakeVisible (*control);
        control->setBounds (rect (bounds));
        control->addListener (this);
        control->setKnobValue (parameter (index));
    };

    addKnob (delaySyncKnobLeft, layout::delaySyncKnobLeft, P::delayLeft);
    delaySyncKnobLeft->setVisible (isSynced);
    addKnob (delayKnobLeft, layout::delayKnobLeft, P::delayLeft);
    delayKnobLeft->setVisible (! isSynced);
    delayDisplay = makeValueLabel ("DelayDisplay", rect (layout::delayDisplay), percentText (delayKnobLeft->value));
    addKnob (feedbackKnobLeft, layout::feedbackKnobLeft, P::feedbackLeft);
    feedbackDisplay =
        makeValueLabel ("FeedbackDisplay", rect (layout::feedbackDisplay), percentText (feedbackKnobLeft->value));
    addKnob (panKnobLeft, layout::panKnobLeft, P::panLeft);
    panDisplay = makeValueLabel ("PanDisplay", rect (layout::panDisplay), percentText (panKnobLeft->value));
    addKnob (frequencyKnobLeft, layout::frequencyKnobLeft, P::filterFreqLeft);
    frequencyDisplay =
        makeValueLabel ("FrequencyDisplay", rect (layout::frequencyDisplay), percentText (frequencyKnobLeft->value));
    addKnob (resonanceKnobLeft, layout::resonanceKnobLeft, P::filterResLeft);
    resonanceDisplay =
        makeValueLabel ("ResonanceDisplay", rect (layout::resonanceDisplay), percentText (resonanceKnobLeft->value));
    addKnob (dryWetKnobLeft, layout::dryWetKnobLeft, P::mixLeft);
    dryWetDisplay = makeValueLabel ("DryWetDisplay", rect (layout::dryWetDisplay), percentText (dryWetKnobLeft->value));
    addKnob (outputKnobLeft, layout::outputKnobLeft, P::outputLeft);
    outputDisplay = makeValueLabel ("OutputDisplay", rect (layout::outputDisplay), decibelText (outputKnobLeft->value));

    addKnob (delaySyncKnobRight, layout::delaySyncKnobRight, P::delayRight);
    addKnob (delayKnobRight, layout::delayKnobRight, P::delayRight);
    delayDisplayB = makeValueLabel ("DelayDisplayB", rect (layout::delayDisplayB), percentText (delayKnobRight->value));
    addKnob (feedbackKnobRight, layout::feedbackKnobRight, P::feedbackRight);
    feedbackDisplayB =
        makeValueLabel ("FeedbackDisplayB", rect (layout::feedbackDisplayB), percentText (feedbackKnobRight->value));
    addKnob (panKnobRight, layout::panKnobRight, P::panRight);
    panDisplayB = makeValueLabel ("PanDisplayB", rect (layout::panDisplayB), percentText (panKnobRight->value));
    addKnob (frequencyKnobRight, layout::frequencyKnobRight, P::filterFreqRight);
    frequencyDisplayB =
        makeValueLabel ("FrequencyDisplayB", rect (layout::frequencyDisplayB), percentText (frequencyKnobRight->value));
    addKnob (resonanceKnobRight, layout::resonanceKnobRight, P::filterResRight);
    resonanceDisplayB =
        makeValueLabel ("ResonanceDisplayB", rect (layout::resonanceDisplayB), percentText (resonanceKnobRight->value));
    addKnob (dryWetKnobRight, layout::dryWetKnobRight, P::mixRight);
    dryWetDisplayB =
        makeValueLabel ("DryWetDisplayB", rect (layout::dryWetDisplayB), percentText (dryWetKnobRight->value));
    addKnob (outputKnobRight, layout::outputKnobRight, P::outputRight);
    outputDisplayB =
        makeValueLabel ("OutputDisplayB", rect (layout::outputDisplayB), decibelText (outputKnobRight->value));

    knobBindings = { {
        { delayKnobLeft.get(), &delayKnobLeft->value, P::delayLeft, P::delayRight },
        { delaySyncKnobLeft.get(), &delaySyncKnobLeft->value, P::delayLeft, P::delayRight },
        { feedbackKnobLeft.get(), &feedbackKnobLeft->value, P::feedbackLeft, P::feedbackRight },
        { panKnobLeft.get(), &panKnobLeft->value, P::panLeft, P::panRight },
        { frequencyKnobLeft.get(), &frequencyKnobLeft->value, P::filterFreqLeft, P::filterFreqRight },
        { resonanceKnobLeft.get(), &resonanceKnobLeft->value, P::filterResLeft, P::filterResRight },
        { dryWetKnobLeft.get(), &dryWetKnobLeft->value, P::mixLeft, P::mixRight },
        { outputKnobLeft.get(), &outputKnobLeft->value, P::outputLeft, P::outputRight },
        { delayKnobRight.get(), &delayKnobRight->value, P::delayRight, -1 },
        { delaySyncKnobRight.get(), &delaySyncKnobRight->value, P::delayRight, -1 },
        { feedbackKnobRight.get(), &feedbackKnobRight->value, P::feedbackRight, -1 },
        { panKnobRight.get(), &panKnobRight->value, P::panRight, -1 },
        { frequencyKnobRight.get(), &frequencyKnobRight->value, P::filterFreqRight, -1 },
        { resonanceKnobRight.get(), &resonanceKnobRight->value, P::filterResRight, -1 },
        { dryWetKnobRight.get(), &dryWetKnobRight->value, P::mixRight, -1 },
        { outputKnobRight.get(), &outputKnobRight->value, P::outputRight, -1 },
    } };

    const auto addArrow = [this] (auto& arrow, const layout::Bounds& bounds, double value)
    {
        arrow = std::make_unique<qGUIArrowHorizontalRight>();
        addAndMakeVisible (*arrow);
        arrow->setBounds (rect (bounds));
        arrow->setSize (bounds.w, bounds.h);
        arrow->arrowColour = juce::Colour (0xFF96999C);
        arrow->thickness = 4.0f;
        arrow->repaint();
        arrow->setArrowValue (static_cast<float> (value));
    };
    addArrow (delayArrowLeft, layout::delayArrowLeft, delayKnobLeft->value);
    addArrow (delayArrowRight, layout::delayArrowRight, delayKnobRight->value);

    const auto addDisplay = [this] (auto& control, const layout::Bounds& bounds, double value)
    {
        control = std::make_unique<typename std::remove_reference_t<decltype (control)>::element_type>();
        addAndMakeVisible (*control);
        control->setBounds (rect (bounds));
        control->setKnobValue (value);
    };
    addDisplay (panNeedleLeft, layout::panNeedleLeft, panKnobLeft->value);
    addDisplay (panNeedleRight, layout::panNeedleRight, panKnobRight->value);

    const auto addShape = [this] (auto& shape, const layout::Bounds& bounds, double cutoff, double line, bool shown)
    {
        shape = std::make_unique<typename std::remove_reference_t<decltype (shape)>::element_type>();
        addAndMakeVisible (*shape);
        shape->setBounds (bounds.x, bounds.y, layout::filterShapeInitialWidth, layout::filterShapeInitialHeight);
        shape->setSize (bounds.w, bounds.h);
        shape->fillColour = juce::Colour (0xFF96999C);
        shape->outlineColour = juce::Colour (0x000000FF);
        shape->lineColour = juce::Colour (0x555E5E5E);
        shape->outlineThickness = 1.0f;
        shape->lineThickness = 1.0f;
        shape->drawEnabled = true;
        shape->updateShape();
        shape->cutoffValue = static_cast<float> (cutoff);
        shape->updateShape();
        shape->lineValue = static_cast<float> (line);
        shape->updateShape();
        shape->setVisible (shown);
    };
    addShape (lowPassShapeLeft, layout::lowPassShapeLeft, frequencyKnobLeft->value, resonanceKnobLeft->value,
              isOn (filterLPButton->value));
    addShape (lowPassShapeRight, layout::lowPassShapeRight, frequencyKnobRight->value, resonanceKnobRight->value,
              isOn (filterLPButtonB->value));
    addShape (highPassShapeLeft, layout::highPassShapeLeft, frequencyKnobLeft->value, 1.0 - resonanceKnobLeft->value,
              isOn (filterHPButton->value));
    addShape (highPassShapeRight, layout::highPassShapeRight, frequencyKnobRight->value,
              1.0 - resonanceKnobRight->value, isOn (filterHPButtonB->value));

    addDisplay (feedbackLoopLeft, layout::feedbackLoopLeft, feedbackKnobLeft->value);
    // Its strip fades the other way round.
    addDisplay (feedbackLoopRight, layout::feedbackLoopRight, 1.0 - feedbackKnobRight->value);
    addDisplay (outputSpeakerLeft, layout::outputSpeakerLeft, outputKnobLeft->value);
    addDisplay (outputSpeakerRight, layout::outputSpeakerRight, outputKnobRight->value);
    addDisplay (wetDryBarLeft, layout::wetDryBarLeft, dryWetKnobLeft->value);
    addDisplay (wetDryBarRight, layout::wetDryBarRight, dryWetKnobRight->value);

    tempoLabel = makeInfoLabel (rect (layout::tempoLabel), "120.00 BPM");
    signatureLabel = makeInfoLabel (rect (layout::signatureLabel), "4/4 SIGN");
    setInfoTexts (owner().getHostPosition());
    delaySummaryLabel = makeInfoLabel (rect (layout::delaySummaryLabel), "D: Free");
    delaySummaryLabel->setText (summaryText (delayTextLeft, delayTextRight), juce::dontSendNotification);

    modeLegend = std::make_unique<qGUIDelay3WayModeKnobZT>();
    addAndMakeVisible (*modeLegend);
    modeLegend->setBounds (rect (layout::modeLegend));
    modeLegend->addListener (this);
    modeLegend->setKnobValue (isOn (pingPongModeButton->value) ? 1.0 : isOn (linkModeButton->value) ? 0.5 : 0.0);

    infoButton = std::make_unique<qGUIInfoButton>();
    addChildComponent (*infoButton);
    infoButton->addListener (this);
    infoButton->setBounds (rect (layout::infoButton));
    infoButton->setVisible (true);

    aboutPanel = std::make_unique<qGUIDelayZTVersionInfo>();
    addChildComponent (*aboutPanel);
    aboutPanel->addListener (this);
    aboutPanel->setBounds (rect (layout::aboutPanel));
    aboutPanel->setVisible (false);

    versionBadge = std::make_unique<qGUIPluginVersion>();
    addChildComponent (*versionBadge);
    versionBadge->setBounds (rect (layout::versionBadge));
    versionBadge->versionLabel->setText (versionString, juce::dontSendNotification);
    versionBadge->setVisible (false);

    setSize (owner().editorWidth, owner().editorHeight);
    startTimer (50);
    updateDelayAndLinkView();
}

QVPluginAudioProcessorEditor::~QVPluginAudioProcessorEditor()
{
    // No tick may run on a half-destroyed editor.
    stopTimer();
}

std::unique_ptr<juce::Label> QVPluginAudioProcessorEditor::makeValueLabel (const char* name,
                                                                           const juce::Rectangle<int>& bounds,
                                                                           const juce::String& text)
{
    auto label = std::make_unique<juce::Label> (name, "myValues");
    addAndMakeVisible (*label);
    label->setBounds (bounds);
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    label->setColour (juce::Label::textColourId, juce::Colour (0xFF777777));
    label->setColour (juce::Label::outlineColourId, juce::Colour (0x19000000));
    label->setFont (juce::Font ("Arial", 10.0f, juce::Font::bold));
    label->setText (text, juce::dontSendNotification);
    label->setEditable (false, false, false);
    return label;
}

std::unique_ptr<juce::Label> QVPluginAudioProcessorEditor::makeInfoLabel (const juce::Rectangle<int>& bounds,
                                                                          const juce::String& placeholder)
{
    auto label = std::make_unique<juce::Label> (juce::String(), juce::String());
    addAndMakeVisible (*label);
    label->setBounds (bounds);
    label->setSize (bounds.getWidth(), bounds.getHeight());
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    label->setColour (juce::Label::textColourId, juce::Colour (0xFF777777));
    label->setColour (juce::Label::outlineColourId, juce::Colour (0x19000000));
    label->setFont (juce::Font ("Arial", 10.0f, juce::Font::bold));
    label->setText (placeholder, juce::dontSendNotification);
    label->setEditable (false, false, false);
    label->setJustificationType (juce::Justification::centred);
    return label;
}

void QVPluginAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFFE6E6E6));
}

void QVPluginAudioProcessorEditor::resized()
{
    owner().editorWidth = getWidth();
    owner().editorHeight = getHeight();
}

void QVPluginAudioProcessorEditor::write (int index, double value)
{
    // The notifying setter, so that hosts record the change as automation.
    owner().getParameters()[index]->setValueNotifyingHost (static_cast<float> (value));
}

void QVPluginAudioProcessorEditor::setInfoTexts (const juce::AudioPlayHead::PositionInfo& position)
{
    const auto signature = position.getTimeSignature().orFallback (juce::AudioPlayHead::TimeSignature {});
    tempoLabel->setText (tempoText (position.getBpm().orFallback (120.0)), juce::dontSendNotification);
    signatureLabel->setText (signatureText (signature.numerator, signature.denominator), juce::dontSendNotification);
}

//==============================================================================
void QVPluginAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    for (const auto& binding : knobBindings)
    {
        if (binding.knob != slider)
            continue;
        write (binding.parameter, *binding.value);
        if (binding.linkedParameter >= 0 && ! isUnlinked)
            write (binding.linkedParameter, *binding.value);
        return;
    }
}

void QVPluginAudioProcessorEditor::buttonClicked (juce::Button* button)
{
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
        modeLegend->setKnobValue (pingPongModeButton->value == 0.0 ? 0.5 : 1.0);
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
        if (isOn (pingPongModeButton->value))
            modeLegend->setKnobValue (1.0);
        else if (isOn (linkModeButton->value))
            modeLegend->setKnobValue (0.5);
        copyLeftParametersToRight();
        updateDelayAndLinkView();
    }
    else if (button == delaySyncButton.get())
    {
        isSynced = isOn (delaySyncButton->value);
        write (P::delaySyncButton, delaySyncButton->value);
        updateDelayAndLinkView();
    }
    else if (button == delayTripletButton.get())
    {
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
        switch (aboutActionFor (button == infoButton.get(), aboutPanel->isShowing()))
        {
            case AboutAction::showBoth:
                aboutPanel->setVisible (true);
                versionBadge->setVisible (true);
                break;
            case AboutAction::hideBoth:
                aboutPanel->setVisible (false);
                versionBadge->setVisible (false);
                break;
            case AboutAction::none:
                break;
        }
    }
}

void QVPluginAudioProcessorEditor::copyLeftParametersToRight()
{
    write (P::delayRight, delayKnobLeft->value);
    if (isSynced)
        write (P::delayRight, delaySyncKnobLeft->value);

    write (P::feedbackRight, feedbackKnobLeft->value);
    write (P::panRight, panKnobLeft->value);
    write (P::filterFreqRight, frequencyKnobLeft->value);
    write (P::filterResRight, resonanceKnobLeft->value);
    write (P::mixRight, dryWetKnobLeft->value);
    write (P::outputRight, outputKnobLeft->value);

    write (P::filterLPButton, filterLPButton->value);
    write (P::filterHPButton, filterHPButton->value);
    write (P::filterLPButtonB, filterLPButton->value);
    write (P::filterHPButtonB, filterHPButton->value);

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
