#pragma once

#include "ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

class QVPluginAudioProcessor;

// The host-facing object of one parameter index. The value lives in the processor: this object
// only forwards, so that host automation, the editor and program changes see one value.
class QVParameter final : public juce::AudioProcessorParameterWithID
{
public:
    QVParameter (QVPluginAudioProcessor& owner, int parameterIndex);

    using juce::AudioProcessorParameterWithID::getName;

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override { return {}; }
    juce::String getText (float value, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    bool isAutomatable() const override { return true; }

private:
    QVPluginAudioProcessor& processor;
    const int index;
};
