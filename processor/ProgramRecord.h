/*
 * Holds one program as atomics, so that one thread can store a value while another loads it,
 * filled from the table's defaults or from a factory program entry.
 */
#pragma once

#include "FactoryProgramTable.h"
#include "ParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// One program: the 36 values and a name.
struct ProgramRecord
{
    ProgramRecord()
    {
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            values[static_cast<size_t> (i)].store (ParameterTable::entries[static_cast<size_t> (i)].defaultValue,
                                                   std::memory_order_relaxed);
    }

    // Copies the values index for index and decodes the entry's name as UTF-8 from its data and
    // size.
    void assign (const FactoryProgramTable::Entry& entry)
    {
        for (size_t i = 0; i < values.size(); ++i)
            values[i].store (entry.values[i], std::memory_order_relaxed);
        name = juce::String::fromUTF8 (entry.name.data(), static_cast<int> (entry.name.size()));
    }

    std::array<std::atomic<float>, ParameterTable::numParameters> values;
    juce::String name { "Default" };
};
