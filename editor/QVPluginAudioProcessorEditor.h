#pragma once

#include "../processor/ParameterTable.h"
#include "../processor/QVPluginAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

class qGUIDelayBGZT;
class qGUILinkModeBGZT;
class qGUIDelayPower;
class qGUIDelayInputSelect;
class qGUIDelayInputStereoSelectZT;
class qGUIDelayStereoMode;
class qGUIDelayLinkMode;
class qGUIDelayPingPongMode;
class qGUIDelaySync;
class qGUIDelayTriplet;
class qGUIDelayDotted;
class qGUIDelayFilterPower;
class qGUIDelayFilterLP;
class qGUIDelayFilterHP;
class qGUIDelayKnobZT7ZT;
class qGUIDelayKnobZT2;
class qGUIArrowHorizontalRight;
class qGUIbalanceknob2LZT;
class qGUIbalanceknob2RZT;
class qGUILimiterLPF;
class qGUILimiterHPF;
class qGUIDelayFeedbackGuiZTL;
class qGUIDelayFeedbackGuiZTR;
class qGUIDelayOutputZT;
class qGUIDelayWetDryZTL;
class qGUIDelayWetDryZTR;
class qGUIDelay3WayModeKnobZT;
class qGUIInfoButton;
class qGUIDelayZTVersionInfo;
class qGUIPluginVersion;
namespace qv::controls
{
class SwitchGroup;
class FocusRing;
} // namespace qv::controls

// The plug-in window: a fixed 525 x 312 face of image controls. It never hears from the
// processor; a 50 ms timer polls the parameters and the host's tempo instead, and every change
// the user makes goes to the host through the parameters' notifying setter.
class QVPluginAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::Button::Listener,
                                     public juce::Slider::Listener,
                                     public juce::Timer
{
public:
    explicit QVPluginAudioProcessorEditor (QVPluginAudioProcessor&);
    ~QVPluginAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void timerCallback() override;
    // Space clicks the focused switch, Escape closes the about panel, and Tab moves the focus
    // round the controls, with a ring around the one it lands on.
    bool keyPressed (const juce::KeyPress&) override;

    void copyLeftParametersToRight();
    void updateDelayAndLinkView();

    // The parameters the refresh watches, in the order it acts on them, which takes both filter
    // frequencies before both resonances.
    using P = ParameterTable;
    static constexpr std::array<int, 30> watchedParameters {
        P::onButton,           P::leftSelButton,    P::rightSelButton,
        P::stereoSelButton,    P::stereoModeButton, P::linkModeButton,
        P::pingPongModeButton, P::delaySyncButton,  P::delayTripletButton,
        P::delayDotButton,     P::delayLeft,        P::delayRight,
        P::feedbackLeft,       P::feedbackRight,    P::panLeft,
        P::panRight,           P::filterOnButton,   P::filterLPButton,
        P::filterHPButton,     P::filterOnButtonB,  P::filterLPButtonB,
        P::filterHPButtonB,    P::filterFreqLeft,   P::filterFreqRight,
        P::filterResLeft,      P::filterResRight,   P::mixLeft,
        P::mixRight,           P::outputLeft,       P::outputRight
    };

    // Shared by every editor of the process and kept while the module is loaded; null before the
    // first editor.
    static juce::LookAndFeel_V2* getSharedLookAndFeel() noexcept;

    // A switch counts as on at exactly 1.0.
    static bool isOn (double v) noexcept { return v == 1.0; }

    juce::String versionString { "R1.2.0" };
    bool isUnlinked = true;
    bool isSynced = false;
    bool isTriplet = false;
    bool isDotted = false;
    bool isPingPong = false;
    juce::String delayTextLeft, delayTextRight;
    std::array<float, watchedParameters.size()> lastValues {};

    // The controls, in the order of creation: a later one lies above an earlier one. Public
    // like the controls' own members, so that tests and the snapshot tool can look at them.
    std::unique_ptr<qGUIDelayBGZT> background;
    std::unique_ptr<qGUILinkModeBGZT> linkModePanel;
    std::unique_ptr<qGUIDelayPower> onButton;
    // The input switches and the mode switches each lie in a group, which a screen reader
    // presents as one selector.
    std::unique_ptr<qv::controls::SwitchGroup> inputGroup;
    std::unique_ptr<qGUIDelayInputSelect> leftSelButton;
    std::unique_ptr<qGUIDelayInputSelect> rightSelButton;
    std::unique_ptr<qGUIDelayInputStereoSelectZT> stereoSelButton;
    std::unique_ptr<qv::controls::SwitchGroup> modeGroup;
    std::unique_ptr<qGUIDelayStereoMode> stereoModeButton;
    std::unique_ptr<qGUIDelayLinkMode> linkModeButton;
    std::unique_ptr<qGUIDelayPingPongMode> pingPongModeButton;
    std::unique_ptr<qGUIDelaySync> delaySyncButton;
    std::unique_ptr<qGUIDelayTriplet> delayTripletButton;
    std::unique_ptr<qGUIDelayDotted> delayDotButton;
    std::unique_ptr<qGUIDelayFilterPower> filterOnButton;
    std::unique_ptr<qGUIDelayFilterLP> filterLPButton;
    std::unique_ptr<qGUIDelayFilterHP> filterHPButton;
    std::unique_ptr<qGUIDelayFilterPower> filterOnButtonB;
    std::unique_ptr<qGUIDelayFilterLP> filterLPButtonB;
    std::unique_ptr<qGUIDelayFilterHP> filterHPButtonB;
    std::unique_ptr<qGUIDelayKnobZT7ZT> delaySyncKnobLeft;
    std::unique_ptr<qGUIDelayKnobZT2> delayKnobLeft;
    std::unique_ptr<juce::Label> delayDisplay;
    std::unique_ptr<qGUIDelayKnobZT2> feedbackKnobLeft;
    std::unique_ptr<juce::Label> feedbackDisplay;
    std::unique_ptr<qGUIDelayKnobZT2> panKnobLeft;
    std::unique_ptr<juce::Label> panDisplay;
    std::unique_ptr<qGUIDelayKnobZT2> frequencyKnobLeft;
    std::unique_ptr<juce::Label> frequencyDisplay;
    std::unique_ptr<qGUIDelayKnobZT2> resonanceKnobLeft;
    std::unique_ptr<juce::Label> resonanceDisplay;
    std::unique_ptr<qGUIDelayKnobZT2> dryWetKnobLeft;
    std::unique_ptr<juce::Label> dryWetDisplay;
    std::unique_ptr<qGUIDelayKnobZT2> outputKnobLeft;
    std::unique_ptr<juce::Label> outputDisplay;
    std::unique_ptr<qGUIDelayKnobZT7ZT> delaySyncKnobRight;
    std::unique_ptr<qGUIDelayKnobZT2> delayKnobRight;
    std::unique_ptr<juce::Label> delayDisplayB;
    std::unique_ptr<qGUIDelayKnobZT2> feedbackKnobRight;
    std::unique_ptr<juce::Label> feedbackDisplayB;
    std::unique_ptr<qGUIDelayKnobZT2> panKnobRight;
    std::unique_ptr<juce::Label> panDisplayB;
    std::unique_ptr<qGUIDelayKnobZT2> frequencyKnobRight;
    std::unique_ptr<juce::Label> frequencyDisplayB;
    std::unique_ptr<qGUIDelayKnobZT2> resonanceKnobRight;
    std::unique_ptr<juce::Label> resonanceDisplayB;
    std::unique_ptr<qGUIDelayKnobZT2> dryWetKnobRight;
    std::unique_ptr<juce::Label> dryWetDisplayB;
    std::unique_ptr<qGUIDelayKnobZT2> outputKnobRight;
    std::unique_ptr<juce::Label> outputDisplayB;
    std::unique_ptr<qGUIArrowHorizontalRight> delayArrowLeft;
    std::unique_ptr<qGUIArrowHorizontalRight> delayArrowRight;
    std::unique_ptr<qGUIbalanceknob2LZT> panNeedleLeft;
    std::unique_ptr<qGUIbalanceknob2RZT> panNeedleRight;
    std::unique_ptr<qGUILimiterLPF> lowPassShapeLeft;
    std::unique_ptr<qGUILimiterLPF> lowPassShapeRight;
    std::unique_ptr<qGUILimiterHPF> highPassShapeLeft;
    std::unique_ptr<qGUILimiterHPF> highPassShapeRight;
    std::unique_ptr<qGUIDelayFeedbackGuiZTL> feedbackLoopLeft;
    std::unique_ptr<qGUIDelayFeedbackGuiZTR> feedbackLoopRight;
    std::unique_ptr<qGUIDelayOutputZT> outputSpeakerLeft;
    std::unique_ptr<qGUIDelayOutputZT> outputSpeakerRight;
    std::unique_ptr<qGUIDelayWetDryZTL> wetDryBarLeft;
    std::unique_ptr<qGUIDelayWetDryZTR> wetDryBarRight;
    std::unique_ptr<juce::Label> tempoLabel;
    std::unique_ptr<juce::Label> signatureLabel;
    std::unique_ptr<juce::Label> delaySummaryLabel;
    std::unique_ptr<qGUIDelay3WayModeKnobZT> modeLegend;
    std::unique_ptr<qGUIInfoButton> infoButton;
    std::unique_ptr<qGUIDelayZTVersionInfo> aboutPanel;
    std::unique_ptr<qGUIPluginVersion> versionBadge;
    // Above everything, and shown only while the Tab key placed the focus.
    std::unique_ptr<qv::controls::FocusRing> focusRing;

private:
    // A click anywhere in the editor takes the keyboard focus back from a control.
    struct ClickTakesFocus final : juce::MouseListener
    {
        explicit ClickTakesFocus (juce::Component& editorToFocus)
            : editor (editorToFocus)
        {
        }
        void mouseDown (const juce::MouseEvent&) override;
        juce::Component& editor;
    };
    ClickTakesFocus clickTakesFocus { *this };

    struct KnobBinding
    {
        const juce::Slider* knob;
        const double* value;
        int parameter;
        int linkedParameter; // written too while linked; -1 for the right-hand knobs
    };

    QVPluginAudioProcessor& owner() const noexcept { return static_cast<QVPluginAudioProcessor&> (processor); }
    float parameter (int index) const { return owner().getParameter (index); }
    void write (int index, double value);

    void refresh (int index, float v, float linkValueThisTick);
    void setInfoTexts (const juce::AudioPlayHead::PositionInfo&);
    // One side of a knob row: the knob, its value label and what shows the value in the display
    // area; a row is both sides with the texts the refresh and the link view write.
    struct KnobSide
    {
        qGUIDelayKnobZT2& knob;
        juce::Label& label;
        std::function<void (double)> show;
    };
    struct KnobRow
    {
        KnobSide left, right;
        juce::String (*text) (double);
        juce::String (*linkText) (double);
    };
    KnobRow knobRow (int parameter);
    void refreshLeft (const KnobRow&, float value, bool linked);
    void refreshRight (const KnobRow&, float value);
    void mirror (const KnobRow&);

    // Titles, value texts and the order of the Tab key and of a screen reader.
    void setUpAccessibility();
    void aboutPanelFocus (bool opened);

    std::unique_ptr<juce::Label> makeValueLabel (const char* name, const juce::Rectangle<int>&,
                                                 const juce::String& text);
    std::unique_ptr<juce::Label> makeInfoLabel (const juce::Rectangle<int>&, const juce::String& placeholder);

    std::array<KnobBinding, 16> knobBindings {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVPluginAudioProcessorEditor)
};
