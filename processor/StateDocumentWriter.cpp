#include "StateDocumentWriter.h"

#include <cstring>
#include <locale>
#include <sstream>

StateDocumentWriter::StateDocumentWriter (const juce::String& tag)
{
    text << "<" << tag;
}

juce::String StateDocumentWriter::numberText (float value)
{
    // Classic locale, so that a host's locale cannot turn the point into a comma.
    std::ostringstream out;
    out.imbue (std::locale::classic());
    out.precision (20);
    out << static_cast<double> (value);
    return out.str();
}

void StateDocumentWriter::addNumber (const juce::String& name, float value)
{
    text << " " << name << "=\"" << numberText (value) << "\"";
}

void StateDocumentWriter::addText (const juce::String& name, const juce::String& value)
{
    // The framework's own writer escapes the text, on an element of one attribute.
    juce::XmlElement single ("x");
    single.setAttribute ("v", value);
    const auto written = single.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    text << " " << name << "=" << written.fromFirstOccurrenceOf ("=", false, false).dropLastCharacters (2);
}

void StateDocumentWriter::writeTo (juce::MemoryBlock& destData)
{
    text << "/>";
    const auto length = juce::ByteOrder::swapIfBigEndian (static_cast<juce::uint32> (text.getDataSize()));
    destData.reset();
    destData.append ("VC2!", 4);
    destData.append (&length, sizeof length);
    destData.append (text.getData(), text.getDataSize());
    destData.append ("", 1);
}
