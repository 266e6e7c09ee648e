#pragma once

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

    std::array<std::atomic<float>, ParameterTable::numParameters> values;
    juce::String name { "Default" };
};
