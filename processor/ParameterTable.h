#pragma once

#include <array>
#include <string_view>

// The 36 parameters in index order, one line each: the name the code uses, the parameter's name
// (also the attribute name of stored state) and its default. The index enum and the table are
// both made from these lines, so they cannot disagree.
#define QV_PARAMETERS(X)                                                                                               \
    X (onButton, "fOnButton", 1.0f)                                                                                    \
    X (leftSelButton, "fLeftSelButton", 0.0f)                                                                          \
    X (rightSelButton, "fRightSelButton", 0.0f)                                                                        \
    X (stereoSelButton, "fStereoSelButton", 1.0f)                                                                      \
    X (stereoModeButton, "fStereoModeButton", 1.0f)                                                                    \
    X (linkModeButton, "fLinkModeButton", 0.0f)                                                                        \
    X (pingPongModeButton, "fPingPongModeButton", 0.0f)                                                                \
    X (preDelayLeft, "fPreDelayLeft", 0.0f)                                                                            \
    X (preDelayRight, "fPreDelayRight", 0.0f)                                                                          \
    X (delaySyncButton, "fDelaySyncButton", 0.0f)                                                                      \
    X (delayTripletButton, "fDelayTripletButton", 0.0f)                                                                \
    X (delayDotButton, "fDelayDotButton", 0.0f)                                                                        \
    X (delayLeft, "fDelayLeft", 0.0f)                                                                                  \
    X (delayRight, "fDelayRight", 0.0f)                                                                                \
    X (feedbackLeft, "fFeedbackLeft", 0.0f)                                                                            \
    X (feedbackRight, "fFeedbackRight", 0.0f)                                                                          \
    X (panLeft, "fPanLeft", 0.0f)                                                                                      \
    X (panRight, "fPanRight", 0.0f)                                                                                    \
    X (filterOnButton, "fFilterOnButton", 1.0f)                                                                        \
    X (filterLPButton, "fFilterLPButton", 1.0f)                                                                        \
    X (filterHPButton, "fFilterHPButton", 0.0f)                                                                        \
    X (filterBPButton, "fFilterBPButton", 0.0f)                                                                        \
    X (filterOnButtonB, "fFilterOnButtonB", 1.0f)                                                                      \
    X (filterLPButtonB, "fFilterLPButtonB", 1.0f)                                                                      \
    X (filterHPButtonB, "fFilterHPButtonB", 0.0f)                                                                      \
    X (filterBPButtonB, "fFilterBPButtonB", 0.0f)                                                                      \
    X (filterFreqLeft, "fFilterFreqLeft", 0.0f)                                                                        \
    X (filterResLeft, "fFilterResLeft", 0.0f)                                                                          \
    X (filterFreqRight, "fFilterFreqRight", 0.0f)                                                                      \
    X (filterResRight, "fFilterResRight", 0.0f)                                                                        \
    X (mixLeft, "fMixLeft", 0.5f)                                                                                      \
    X (mixRight, "fMixRight", 0.5f)                                                                                    \
    X (outputLeft, "fOutputLeft", 0.5f)                                                                                \
    X (outputRight, "fOutputRight", 0.5f)                                                                              \
    X (volDb, "fVolDb", 0.0f)                                                                                          \
    X (mix, "fMix", 0.5f)

struct ParameterTable
{
    static constexpr int numParameters = 36;

    enum Index
    {
#define QV_PARAMETER_INDEX(id, name, defaultValue) id,
        QV_PARAMETERS (QV_PARAMETER_INDEX)
#undef QV_PARAMETER_INDEX
    };

    struct Entry
    {
        std::string_view name;
        float defaultValue;
    };

    static constexpr std::array<Entry, numParameters> entries { {
#define QV_PARAMETER_ENTRY(id, name, defaultValue) { name, defaultValue },
        QV_PARAMETERS (QV_PARAMETER_ENTRY)
#undef QV_PARAMETER_ENTRY
    } };

    static constexpr bool isValidIndex (int index) noexcept
    {
        return index >= 0 && index < numParameters;
    }

    // -1 when no parameter has this exact name.
    static constexpr int indexOf (std::string_view name) noexcept
    {
        for (int i = 0; i < numParameters; ++i)
            if (entries[static_cast<size_t> (i)].name == name)
                return i;
        return -1;
    }
};
static_assert (ParameterTable::mix + 1 == ParameterTable::numParameters);
