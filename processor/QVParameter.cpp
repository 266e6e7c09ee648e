#include "QVParameter.h"

#include "QVPluginAudioProcessor.h"

namespace
{
juce::String nameOf (int i)
{
    const auto name = ParameterTable::entries[static_cast<size_t> (i)].name;
    return juce::String (name.data(), name.size());
}

// The index, as a name that LV2 accepts (it may not start with a digit) and that sorts in
// index order for hosts that list parameters by identifier. VST3 uses the bare index.
juce::String identifierFor (int i)
{
    return "p" + juce::String (i).paddedLeft ('0', 2);
}
} // namespace

QVParameter::QVParameter (QVPluginAudioProcessor& owner, int parameterIndex)
    : juce::AudioProcessorParameterWithID (juce::ParameterID { identifierFor (parameterIndex), 1 },
                                           nameOf (parameterIndex))
    , processor (owner)
    , index (parameterIndex)
{
}

float QVParameter::getValue() const
{
    return processor.getParameter (index);
}

void QVParameter::setValue (float newValue)
{
    processor.setParameter (index, newValue);
}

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
