#pragma once

#include "ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

class QVPluginAudioProcessor;

// The host-facing object of one parameter index. The value lives in the processor: this object
// only forwards, so that host automation, the editor and program changes see one value.
//
// VST 2.4 hosts see the fixed names, the two-decimal texts and continuous values of that format.
// VST3 and LV2 hosts see what a musician reads: titles, the editor's texts, switches with two
// states and the unused values kept out of automation.
class QVParameter final : public juce::AudioProcessorParameterWithID
{
public:
    QVParameter (QVPluginAudioProcessor& owner, int tableIndex);

    // The index, as a name that LV2 accepts (it may not start with a digit) and that sorts in
    // index order for hosts that list parameters by identifier; LV2 properties are the plug-in's
    // URI, ":" and this. VST3 uses the bare index.
    static juce::String identifierFor (int index);

    using juce::AudioProcessorParameterWithID::getName;

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override { return {}; }
    juce::String getText (float value, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    bool isAutomatable() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override { return isSwitch(); }
    bool isBoolean() const override { return isSwitch(); }

private:
    bool isSwitch() const noexcept { return readable && kind == ParameterTable::Kind::toggle; }
    juce::String readableText (float value) const;
    float readableValue (const juce::String& text) const;

    QVPluginAudioProcessor& processor;
    const int index;
    const ParameterTable::Kind kind;
    const bool readable;
};
