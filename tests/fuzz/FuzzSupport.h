#pragma once

#include "FuzzTarget.h"
#include "processor/FactoryProgramTable.h"
#include "processor/QVPluginAudioProcessor.h"
#include "processor/Utf8.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

// What the targets share: the framework's setup, failures that libFuzzer reports as crashes, and
// the checks every accepted state must pass.
namespace Fuzz
{
// A broken promise, not a sanitizer report: named on stderr, then the process aborts so that
// libFuzzer keeps the input.
[[noreturn]] inline void fail (const char* what)
{
    std::fprintf (stderr, "\n==fuzz== broken: %s\n", what);
    std::fflush (stderr);
    std::abort();
}

inline void check (bool condition, const char* what)
{
    if (! condition)
        fail (what);
}

// Called from LLVMFuzzerInitialize: the processor's parameters notify through the framework.
inline void initialiseFramework()
{
    static juce::ScopedJuceInitialiser_GUI framework;
}

inline juce::MemoryBlock bankOf (QVPluginAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

inline juce::MemoryBlock programOf (QVPluginAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getCurrentProgramStateInformation (block);
    return block;
}

// Host bytes as a name: UTF-8 where they are UTF-8, else a byte a character, as JUCE's VST 2.4
// client makes them.
inline juce::String nameFromBytes (const std::string& bytes)
{
    if (Utf8::isValid (bytes.data(), bytes.size()))
        return juce::String::fromUTF8 (bytes.data(), static_cast<int> (bytes.size()));
    return juce::String (juce::CharPointer_ASCII (bytes.c_str()));
}

// The framework's wrapping of a document's text, with the length it really has.
inline juce::MemoryBlock wrap (const juce::String& text)
{
    juce::MemoryBlock block;
    const auto utf8 = text.toRawUTF8();
    const auto length = static_cast<juce::uint32> (std::strlen (utf8));
    const juce::uint32 littleEndianLength = juce::ByteOrder::swapIfBigEndian (length);
    block.append ("VC2!", 4);
    block.append (&littleEndianLength, 4);
    block.append (utf8, length);
    block.append ("", 1);
    return block;
}

inline bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

inline bool allFinite (QVPluginAudioProcessor& p)
{
    for (int program = 0; program < QVPluginAudioProcessor::numPrograms; ++program)
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            if (! std::isfinite (p.getProgramValue (program, i)))
                return false;
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (! std::isfinite (p.getParameter (i)))
            return false;
    return true;
}

// Nothing changed since the instance was made, apart from the program it is on: what a refused
// document must leave. Read through the instance's own accessors, which is much quicker than
// writing its state.
inline bool isUntouched (QVPluginAudioProcessor& p)
{
    for (int program = 0; program < QVPluginAudioProcessor::numPrograms; ++program)
    {
        // "Default" with the defaults, or a factory program.
        const int k = program - FactoryProgramTable::firstProgram;
        const auto* factory =
            k >= 0 && k < FactoryProgramTable::numPrograms ? &FactoryProgramTable::entries[k] : nullptr;
        const auto name = factory != nullptr ? juce::String::fromUTF8 (factory->name.data(), int (factory->name.size()))
                                             : juce::String ("Default");
        if (p.getProgramName (program) != name)
            return false;
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            if (! sameBits (p.getProgramValue (program, i),
                            factory != nullptr ? factory->values[size_t (i)]
                                               : ParameterTable::entries[size_t (i)].defaultValue))
                return false;
    }
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        if (! sameBits (p.getParameter (i), ParameterTable::entries[size_t (i)].defaultValue))
            return false;
    return p.getCurrentProgramName() == "Default";
}

// What p writes must read back into a fresh instance, and be written again, byte for byte. Only
// for finite values, since documents carry nothing else in. The bank: a fresh instance restores
// the whole of it, the current program included.
inline void checkBankRoundTrip (QVPluginAudioProcessor& p)
{
    if (! allFinite (p))
        return;
    const auto bank = bankOf (p);
    check (QVPluginAudioProcessor::readDocument (bank.getData(), static_cast<int> (bank.getSize()), true) != nullptr,
           "a written bank is not a bank document");
    QVPluginAudioProcessor fresh;
    fresh.setStateInformation (bank.getData(), static_cast<int> (bank.getSize()));
    check (fresh.getCurrentProgram() == p.getCurrentProgram(), "a restored bank is on another program");
    check (bankOf (fresh) == bank, "a bank written after its restore differs");
}

// The current program, into the same program of a fresh instance.
inline void checkProgramRoundTrip (QVPluginAudioProcessor& p)
{
    if (! allFinite (p))
        return;
    const auto program = programOf (p);
    check (QVPluginAudioProcessor::readDocument (program.getData(), static_cast<int> (program.getSize()), false)
               != nullptr,
           "a written program is not a program document");
    QVPluginAudioProcessor fresh;
    fresh.setCurrentProgram (p.getCurrentProgram());
    fresh.setCurrentProgramStateInformation (program.getData(), static_cast<int> (program.getSize()));
    check (programOf (fresh) == program, "a program written after its restore differs");
}

inline void checkRoundTrips (QVPluginAudioProcessor& p)
{
    checkBankRoundTrip (p);
    checkProgramRoundTrip (p);
}
} // namespace Fuzz
