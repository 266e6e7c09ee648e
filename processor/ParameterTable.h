/*
 * Expands the list below twice: once into an unscoped enum whose enumerators are the indices 0 to
 * 35 in list order, and once into a constexpr array of entries in that same order, so
 * entries[delayLeft] is the delayLeft line. Callers check an index with isValidIndex before
 * subscripting, and map a stored name back to its index with indexOf; both work in constant
 * expressions. The closing static_assert ties the hand-written count to the list.
 */
#pragma once

#include <array>
#include <string_view>

// The 36 parameters in index order, one line each: the name the code uses, the parameter's name
// (also the attribute name of stored state), its default, and the title and kind of value that
// VST3 and LV2 hosts show. The index enum and the table are both made from these lines, so they
// cannot disagree.
#define QV_PARAMETERS(X)                                                                                               \
    X (onButton, "fOnButton", 1.0f, "Power", toggle)                                                                   \
    X (leftSelButton, "fLeftSelButton", 0.0f, "Input Left", toggle)                                                    \
    X (rightSelButton, "fRightSelButton", 0.0f, "Input Right", toggle)                                                 \
    X (stereoSelButton, "fStereoSelButton", 1.0f, "Input Stereo", toggle)                                              \
    X (stereoModeButton, "fStereoModeButton", 1.0f, "Stereo Mode", toggle)                                             \
    X (linkModeButton, "fLinkModeButton", 0.0f, "Link Mode", toggle)                                                   \
    X (pingPongModeButton, "fPingPongModeButton", 0.0f, "Ping-Pong Mode", toggle)                                      \
    X (preDelayLeft, "fPreDelayLeft", 0.0f, "Pre-Delay Left", time)                                                    \
    X (preDelayRight, "fPreDelayRight", 0.0f, "Pre-Delay Right", time)                                                 \
    X (delaySyncButton, "fDelaySyncButton", 0.0f, "Tempo Sync", toggle)                                                \
    X (delayTripletButton, "fDelayTripletButton", 0.0f, "Triplet", toggle)                                             \
    X (delayDotButton, "fDelayDotButton", 0.0f, "Dotted", toggle)                                                      \
    X (delayLeft, "fDelayLeft", 0.0f, "Delay Left", delay)                                                             \
    X (delayRight, "fDelayRight", 0.0f, "Delay Right", delay)                                                          \
    X (feedbackLeft, "fFeedbackLeft", 0.0f, "Feedback Left", percent)                                                  \
    X (feedbackRight, "fFeedbackRight", 0.0f, "Feedback Right", percent)                                               \
    X (panLeft, "fPanLeft", 0.0f, "Pan Left", percent)                                                                 \
    X (panRight, "fPanRight", 0.0f, "Pan Right", percent)                                                              \
    X (filterOnButton, "fFilterOnButton", 1.0f, "Filter Left", toggle)                                                 \
    X (filterLPButton, "fFilterLPButton", 1.0f, "Filter LP Left", toggle)                                              \
    X (filterHPButton, "fFilterHPButton", 0.0f, "Filter HP Left", toggle)                                              \
    X (filterBPButton, "fFilterBPButton", 0.0f, "Filter BP Left", toggle)                                              \
    X (filterOnButtonB, "fFilterOnButtonB", 1.0f, "Filter Right", toggle)                                              \
    X (filterLPButtonB, "fFilterLPButtonB", 1.0f, "Filter LP Right", toggle)                                           \
    X (filterHPButtonB, "fFilterHPButtonB", 0.0f, "Filter HP Right", toggle)                                           \
    X (filterBPButtonB, "fFilterBPButtonB", 0.0f, "Filter BP Right", toggle)                                           \
    X (filterFreqLeft, "fFilterFreqLeft", 0.0f, "Filter Freq Left", percent)                                           \
    X (filterResLeft, "fFilterResLeft", 0.0f, "Resonance Left", percent)                                               \
    X (filterFreqRight, "fFilterFreqRight", 0.0f, "Filter Freq Right", percent)                                        \
    X (filterResRight, "fFilterResRight", 0.0f, "Resonance Right", percent)                                            \
    X (mixLeft, "fMixLeft", 0.5f, "Dry/Wet Left", percent)                                                             \
    X (mixRight, "fMixRight", 0.5f, "Dry/Wet Right", percent)                                                          \
    X (outputLeft, "fOutputLeft", 0.5f, "Output Left", decibel)                                                        \
    X (outputRight, "fOutputRight", 0.5f, "Output Right", decibel)                                                     \
    X (volDb, "fVolDb", 0.0f, "Volume (unused)", unused)                                                               \
    X (mix, "fMix", 0.5f, "Mix (unused)", unused)

struct ParameterTable
{
    // Written by hand and used as the array's size; the static_assert after the struct stops the
    // build if it differs from the number of lines in the list.
    static constexpr int numParameters = 36;

    // Unscoped, so an enumerator converts to int and serves directly as an index or a template
    // argument; ParameterTable::delayLeft, for instance, is 12.
    enum Index
    {
// Each line expands to its id and a comma, so the enumerators count up from onButton at 0 to mix
// at 35.
#define QV_PARAMETER_INDEX(id, name, defaultValue, title, kind) id,
        QV_PARAMETERS (QV_PARAMETER_INDEX)
#undef QV_PARAMETER_INDEX
    };

    // How a value reads to a musician: a two-state switch, seconds as milliseconds, a delay time
    // (milliseconds or a note value), a percentage, a gain in decibels, or a value that does
    // nothing.
    enum class Kind
    {
        toggle,
        time,
        delay,
        percent,
        decibel,
        unused
    };

    // The two views point into the string literals of the list, so they stay valid for the whole
    // program. Their sizes exclude any terminator, so callers build strings from data and size.
    struct Entry
    {
        std::string_view name;
        float defaultValue;
        std::string_view title;
        Kind kind;
    };

    // The outer braces are the std::array's and the inner ones its built-in array's. The last
    // macro argument is pasted after Kind::, so a kind column that names no Kind member fails to
    // compile.
    static constexpr std::array<Entry, numParameters> entries { {
#define QV_PARAMETER_ENTRY(id, name, defaultValue, title, kind) { name, defaultValue, title, Kind::kind },
        QV_PARAMETERS (QV_PARAMETER_ENTRY)
#undef QV_PARAMETER_ENTRY
    } };

    // Rejects negatives, which covers the -1 that indexOf returns, and anything from 36 up.
    static constexpr bool isValidIndex (int index) noexcept
    {
        return index >= 0 && index < numParameters;
    }

    // -1 when no parameter has this exact name.
    static constexpr int indexOf (std::string_view name) noexcept
    {
        // A linear scan over 36 entries with a case-sensitive, exact comparison; the names in the
        // list are all distinct, so at most one matches.
        for (int i = 0; i < numParameters; ++i)
            if (entries[static_cast<size_t> (i)].name == name)
                return i;
        return -1;
    }
};
// Holds only while mix stays the last line: adding a line after it without raising numParameters
// makes this 37 against 36, and the build stops.
static_assert (ParameterTable::mix + 1 == ParameterTable::numParameters);
