/*
 * Builds the plug-in window and fills it with controls in stacking order, background first and
 * focus ring last. Each control is seeded from the processor's current parameter values, and the
 * matching labels, arrows, needles and filter shapes are set from the knob values. The three
 * lambdas addSwitch, addKnob and addDisplay create a control of whatever type the target
 * unique_ptr holds, place it from the layout table and give it its starting value. knobBindings
 * ties each knob to its parameter, plus the right-side twin for the left knobs. The 50 ms timer
 * starts only after every control exists, and the delay and link view is updated last.
 */
#include "QVPluginAudioProcessorEditor.h"

#include "EditorControls.h"
#include "EditorLayout.h"
#include "EditorText.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <type_traits>

namespace
{
using P = ParameterTable;
namespace layout = qv::layout;
using namespace qv::editor;

// Copies the layout's fields into a rectangle in x, y, w, h order.
juce::Rectangle<int> rect (const layout::Bounds& b)
{
    return { b.x, b.y, b.w, b.h };
}

// Kept until the module is unloaded: the framework's default look and feel only holds a weak
// reference, and the editors of every instance share it. Its V2 look is the framework's part;
// the typeface names the labels ask for resolve to the fonts compiled into the plug-in.
std::unique_ptr<juce::LookAndFeel_V2>& sharedLookAndFeelHolder()
{
    // Starts empty; the first editor's constructor fills it, and it then lives until static
    // destruction.
    static std::unique_ptr<juce::LookAndFeel_V2> holder;
    return holder;
}
} // namespace

juce::LookAndFeel_V2* QVPluginAudioProcessorEditor::getSharedLookAndFeel() noexcept
{
    return sharedLookAndFeelHolder().get();
}

QVPluginAudioProcessorEditor::QVPluginAudioProcessorEditor (QVPluginAudioProcessor& p)
    : juce::AudioProcessorEditor (p)
{
    // Only the first editor creates the look and feel; later editors reuse the same object and
    // make it the default again.
    auto& shared = sharedLookAndFeelHolder();
    if (shared == nullptr)
        shared = std::make_unique<QVLookAndFeel>();
    juce::LookAndFeel::setDefaultLookAndFeel (shared.get());
    // These colours are set on the shared object each time an editor opens, so they apply to the
    // sliders of every open editor. Thumb and outline are fully transparent.
    shared->setColour (juce::Slider::backgroundColourId, juce::Colour (0x33BCBEC1));
    shared->setColour (juce::Slider::thumbColourId, juce::Colour (0x00000000));
    shared->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000));
    shared->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0x70000000));

    background = std::make_unique<qGUIDelayBGZT>();
    addAndMakeVisible (*background);
    background->setBounds (rect (layout::background));

    // addChildComponent leaves the panel hidden; it is shown below only when link mode is on.
    linkModePanel = std::make_unique<qGUILinkModeBGZT>();
    addChildComponent (*linkModePanel);
    linkModePanel->setBounds (rect (layout::linkModePanel));

    // Records the layout size on the processor; resized keeps these fields current, and setSize at
    // the end of the constructor reads them back.
    owner().editorWidth = layout::editorWidth;
    owner().editorHeight = layout::editorHeight;

    // A switch in a group is placed in the group's coordinates, which start at the group's corner.
    const auto addSwitch =
        [this] (auto& control, const layout::Bounds& bounds, int index, juce::Component* group = nullptr)
    {
        // The control's type is taken from the unique_ptr's element_type, so one lambda serves
        // every switch class.
        control = std::make_unique<typename std::remove_reference_t<decltype (control)>::element_type>();
        (group != nullptr ? *group : *this).addAndMakeVisible (*control);
        control->addListener (this);
        // A group at (100, 50) puts a switch whose layout corner is (120, 60) at (20, 10) inside
        // the group.
        control->setBounds (group != nullptr ? rect (bounds) - group->getPosition() : rect (bounds));
        // The float parameter is widened to double; isOn later treats only exactly 1.0 as on.
        control->setButtonValue (static_cast<double> (parameter (index)));
    };
    const auto addGroup = [this] (auto& group, std::initializer_list<layout::Bounds> members)
    {
        group = std::make_unique<qv::controls::SwitchGroup>();
        addAndMakeVisible (*group);
        juce::Rectangle<int> area;
        for (const auto& b : members)
            area = area.isEmpty() ? rect (b) : area.getUnion (rect (b));
        group->setBounds (area);
    };

    addSwitch (onButton, layout::onButton, P::onButton);
    // Each group is created before its switches, because addSwitch reads the group's position to
    // place them.
    addGroup (inputGroup, { layout::leftSelButton, layout::rightSelButton, layout::stereoSelButton });
    addSwitch (leftSelButton, layout::leftSelButton, P::leftSelButton, inputGroup.get());
    addSwitch (rightSelButton, layout::rightSelButton, P::rightSelButton, inputGroup.get());
    addSwitch (stereoSelButton, layout::stereoSelButton, P::stereoSelButton, inputGroup.get());
    addGroup (modeGroup, { layout::stereoModeButton, layout::linkModeButton, layout::pingPongModeButton });
    addSwitch (stereoModeButton, layout::stereoModeButton, P::stereoModeButton, modeGroup.get());
    addSwitch (linkModeButton, layout::linkModeButton, P::linkModeButton, modeGroup.get());
    if (isOn (linkModeButton->value))
        linkModePanel->setVisible (true);
    addSwitch (pingPongModeButton, layout::pingPongModeButton, P::pingPongModeButton, modeGroup.get());
    addSwitch (delaySyncButton, layout::delaySyncButton, P::delaySyncButton);
    // The sync, triplet and dotted states are cached here so the delay knobs' visibility and texts
    // can use them.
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
        // Same construction as addSwitch, but knobs are always children of the editor itself and
        // get their value through setKnobValue.
        control = std::make_unique<typename std::remove_reference_t<decltype (control)>::element_type>();
        addAndMakeVisible (*control);
        control->setBounds (rect (bounds));
        control->addListener (this);
        control->setKnobValue (parameter (index));
    };

    // The synced and free delay knobs both drive delayLeft. Only the one matching the sync switch
    // is shown.
    addKnob (delaySyncKnobLeft, layout::delaySyncKnobLeft, P::delayLeft);
    delaySyncKnobLeft->setVisible (isSynced);
    addKnob (delayKnobLeft, layout::delayKnobLeft, P::delayLeft);
    delayKnobLeft->setVisible (! isSynced);
    // The label starts from the free knob's value as a percentage, even when sync is on.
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
    // Output is shown in dB rather than percent; for example, 0.75 gives 6.0db.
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

    // Sixteen entries fill the array exactly. Left knobs carry their right-side parameter as
    // linkedParameter, and right knobs carry -1. Both delay knobs of a side point at the same
    // parameter.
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
        // Every arrow is the same right-pointing class, so the lambda names it directly instead of
        // deducing it.
        arrow = std::make_unique<qGUIArrowHorizontalRight>();
        addAndMakeVisible (*arrow);
        arrow->setBounds (rect (bounds));
        arrow->setSize (bounds.w, bounds.h);
        arrow->arrowColour = juce::Colour (0xFF96999C);
        arrow->thickness = 4.0f;
        arrow->repaint();
        // The arrow takes the free delay knob's value as given. syncedArrowValue's seven steps are
        // not applied here.
        arrow->setArrowValue (static_cast<float> (value));
    };
    addArrow (delayArrowLeft, layout::delayArrowLeft, delayKnobLeft->value);
    addArrow (delayArrowRight, layout::delayArrowRight, delayKnobRight->value);

    // Used for displays that only show a value, so unlike addKnob it attaches no listener.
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
        // The shape is placed at the initial size and then resized to the layout's size, so it
        // sees a size change whenever the two differ.
        shape->setBounds (bounds.x, bounds.y, layout::filterShapeInitialWidth, layout::filterShapeInitialHeight);
        shape->setSize (bounds.w, bounds.h);
        shape->fillColour = juce::Colour (0xFF96999C);
        shape->outlineColour = juce::Colour (0x000000FF);
        shape->lineColour = juce::Colour (0x555E5E5E);
        shape->outlineThickness = 1.0f;
        shape->lineThickness = 1.0f;
        shape->drawEnabled = true;
        // updateShape runs after each field is set: once for the colours and thicknesses, then
        // after the cutoff, then after the line value.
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
    // The high-pass line uses the inverse of resonance, so a resonance of 0.3 draws a line of 0.7.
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

    // These placeholders are replaced at once for tempo and signature by setInfoTexts with the
    // host's current position.
    tempoLabel = makeInfoLabel (rect (layout::tempoLabel), "120.00 BPM");
    signatureLabel = makeInfoLabel (rect (layout::signatureLabel), "4/4 SIGN");
    setInfoTexts (owner().getHostPosition());
    delaySummaryLabel = makeInfoLabel (rect (layout::delaySummaryLabel), "D: Free");
    // The summary joins the two stored delay texts as "D:left - right".
    delaySummaryLabel->setText (summaryText (delayTextLeft, delayTextRight), juce::dontSendNotification);

    modeLegend = std::make_unique<qGUIDelay3WayModeKnobZT>();
    addAndMakeVisible (*modeLegend);
    modeLegend->setBounds (rect (layout::modeLegend));
    modeLegend->addListener (this);
    // Ping-pong wins over link, so the legend is 1.0 for ping-pong, 0.5 for link and 0.0
    // otherwise. With both switches on, it shows 1.0.
    modeLegend->setKnobValue (isOn (pingPongModeButton->value) ? 1.0 : isOn (linkModeButton->value) ? 0.5 : 0.0);

    infoButton = std::make_unique<qGUIInfoButton>();
    addChildComponent (*infoButton);
    infoButton->addListener (this);
    infoButton->setBounds (rect (layout::infoButton));
    // Added hidden as a child component and then shown straight away, so the info button is
    // visible from the start.
    infoButton->setVisible (true);

    aboutPanel = std::make_unique<qGUIDelayZTVersionInfo>();
    addChildComponent (*aboutPanel);
    aboutPanel->addListener (this);
    aboutPanel->setBounds (rect (layout::aboutPanel));
    // The about panel and version badge both start hidden; aboutActionFor shows or hides them
    // together.
    aboutPanel->setVisible (false);

    versionBadge = std::make_unique<qGUIPluginVersion>();
    addChildComponent (*versionBadge);
    versionBadge->setBounds (rect (layout::versionBadge));
    versionBadge->versionLabel->setText (versionString, juce::dontSendNotification);
    versionBadge->setVisible (false);

    focusRing = std::make_unique<qv::controls::FocusRing>();
    addChildComponent (*focusRing);
    // Runs after every control, including the focus ring, exists, because it sets titles and Tab
    // order across them all.
    setUpAccessibility();

    setSize (owner().editorWidth, owner().editorHeight);
    // The timer starts only once every control it refreshes has been built.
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
    // The second argument is only the label's starting text, and setText below replaces it
    // straight away.
    auto label = std::make_unique<juce::Label> (name, "myValues");
    addAndMakeVisible (*label);
    label->setBounds (bounds);
    label->setColour (juce::Label::backgroundColourId, juce::Colour (0x00000000));
    label->setColour (juce::Label::textColourId, juce::Colour (0xFF777777));
    label->setColour (juce::Label::outlineColourId, juce::Colour (0x19000000));
    label->setFont (juce::Font ("Arial", 10.0f, juce::Font::bold));
    label->setText (text, juce::dontSendNotification);
    // Value labels cannot be edited; they only show text the editor writes.
    label->setEditable (false, false, false);
    return label;
}

std::unique_ptr<juce::Label> QVPluginAudioProcessorEditor::makeInfoLabel (const juce::Rectangle<int>& bounds,
                                                                          const juce::String& placeholder)
{
    // Info labels have no name and are centred, unlike the value labels.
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
    // Opaque fill under the controls; the background image sits above it as the first child.
    g.fillAll (juce::Colour (0xFFE6E6E6));
}

void QVPluginAudioProcessorEditor::resized()
{
    // Keeps the processor's stored size in step with the window whenever it changes.
    owner().editorWidth = getWidth();
    owner().editorHeight = getHeight();
}

void QVPluginAudioProcessorEditor::setInfoTexts (const juce::AudioPlayHead::PositionInfo& position)
{
    // A host that reports no signature gets the default TimeSignature, which is 4/4. A host with
    // no tempo shows "120.00 BPM".
    const auto signature = position.getTimeSignature().orFallback (juce::AudioPlayHead::TimeSignature {});
    tempoLabel->setText (tempoText (position.getBpm().orFallback (120.0)), juce::dontSendNotification);
    signatureLabel->setText (signatureText (signature.numerator, signature.denominator), juce::dontSendNotification);
}

//==============================================================================
