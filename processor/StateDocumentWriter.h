#pragma once

#include <juce_core/juce_core.h>

// Writes a childless element the way the framework's XML writer does on a single line, in
// linear time (the framework checks every new attribute against all earlier ones), and wraps
// it as plug-in state: magic, text length, text, a zero byte.
class StateDocumentWriter
{
public:
    explicit StateDocumentWriter (const juce::String& tag);

    void addNumber (const juce::String& name, float value);
    void addText (const juce::String& name, const juce::String& text);

    void writeTo (juce::MemoryBlock& destData);

    // 20 significant digits, no trailing zeros, exponent form below 1e-4: reads back bit for bit.
    static juce::String numberText (float value);

private:
    juce::MemoryOutputStream text;
};
