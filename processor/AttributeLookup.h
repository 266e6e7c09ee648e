#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <unordered_map>

// Looks up an element's attributes by name without regard to letter case, in constant time
// (a bank document holds thousands of them). The first attribute of a name wins.
class AttributeLookup
{
public:
    // Takes the attributes out of the element: reading them by index would cost quadratic time.
    explicit AttributeLookup (juce::XmlElement& element)
    {
        const int count = element.getNumAttributes();
        byName.reserve (static_cast<size_t> (count));
        for (int i = 0; i < count; ++i)
        {
            const auto name = element.getAttributeName (0);
            byName.emplace (key (name), element.getAttributeValue (0));
            element.removeAttribute (name);
        }
    }

    const juce::String* find (const juce::String& name) const
    {
        const auto it = byName.find (key (name));
        return it == byName.end() ? nullptr : &it->second;
    }

    // The attribute read as a number, or fallback when absent or not a finite 32-bit value.
    float number (const juce::String& name, float fallback) const
    {
        if (const auto* text = find (name); text != nullptr && ! hasHugeExponent (*text))
        {
            auto v = static_cast<float> (text->getDoubleValue());
            // The framework's reader drops the sign of zero; keep it so that "-0" round-trips.
            if (v == 0.0f && text->trimStart().startsWithChar ('-'))
                v = -0.0f;
            if (std::isfinite (v))
                return v;
        }
        return fallback;
    }

    juce::String text (const juce::String& name, const juce::String& fallback) const
    {
        const auto* t = find (name);
        return t != nullptr ? *t : fallback;
    }

private:
    // More than four digits of exponent: beyond any 32-bit value, and past nine the framework's
    // reader overflows an int while adding them up.
    static bool hasHugeExponent (const juce::String& text)
    {
        const auto exponent = text.fromFirstOccurrenceOf ("e", false, true).trimCharactersAtStart ("+-");
        return exponent.initialSectionContainingOnly ("0123456789").trimCharactersAtStart ("0").length() > 4;
    }

    static std::string key (const juce::String& name) { return name.toLowerCase().toStdString(); }

    std::unordered_map<std::string, juce::String> byName;
};
