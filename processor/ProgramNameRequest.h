#pragma once

#include <cstdint>

// The VST 2.4 vendor-specific request by which plugin/VstEntryPoints.cpp renames the current
// program with UTF-8 text (index: this code, value: the length in bytes, ptr: the text), past
// JUCE's client, which reads a host's name as Latin-1.
constexpr std::int32_t utf8ProgramNameRequest = 0x51566e6d; // "QVnm"
