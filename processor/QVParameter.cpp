#include "QVParameter.h"

#include "QVPluginAudioProcessor.h"

QVParameter::QVParameter (QVPluginAudioProcessor& owner, int parameterIndex) : processor (owner), index (parameterIndex) {}

float QVParameter::getValue() const { return processor.getParameter (index); }

void QVParameter::setValue (float newValue) { processor.setParameter (index, newValue); }

float QVParameter::getDefaultValue() const
{
    return ParameterTable::entries[static_cast<size_t> (index)].defaultValue;
}

juce::String QVParameter::getName (int maximumStringLength) const
{
    return processor.getParameterName (index).substring (0, maximumStringLength);
}

juce::String QVParameter::getText (float value, int maximumStringLength) const
{
    return QVPluginAudioProcessor::formatValue (value).substring (0, maximumStringLength);
}

float QVParameter::getValueForText (const juce::String& text) const
{
    return text.getFloatValue();
}
