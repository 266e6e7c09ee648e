#pragma once

#include <array>
#include <string_view>

// The 36 parameters in index order: the names are also the attribute names of stored state.
struct ParameterTable
{
    static constexpr int numParameters = 36;

    struct Entry
    {
        std::string_view name;
        float defaultValue;
    };

    static constexpr std::array<Entry, numParameters> entries { {
        { "fOnButton", 1.0f },
        { "fLeftSelButton", 0.0f },
        { "fRightSelButton", 0.0f },
        { "fStereoSelButton", 1.0f },
        { "fStereoModeButton", 1.0f },
        { "fLinkModeButton", 0.0f },
        { "fPingPongModeButton", 0.0f },
        { "fPreDelayLeft", 0.0f },
        { "fPreDelayRight", 0.0f },
        { "fDelaySyncButton", 0.0f },
        { "fDelayTripletButton", 0.0f },
        { "fDelayDotButton", 0.0f },
        { "fDelayLeft", 0.0f },
        { "fDelayRight", 0.0f },
        { "fFeedbackLeft", 0.0f },
        { "fFeedbackRight", 0.0f },
        { "fPanLeft", 0.0f },
        { "fPanRight", 0.0f },
        { "fFilterOnButton", 1.0f },
        { "fFilterLPButton", 1.0f },
        { "fFilterHPButton", 0.0f },
        { "fFilterBPButton", 0.0f },
        { "fFilterOnButtonB", 1.0f },
        { "fFilterLPButtonB", 1.0f },
        { "fFilterHPButtonB", 0.0f },
        { "fFilterBPButtonB", 0.0f },
        { "fFilterFreqLeft", 0.0f },
        { "fFilterResLeft", 0.0f },
        { "fFilterFreqRight", 0.0f },
        { "fFilterResRight", 0.0f },
        { "fMixLeft", 0.5f },
        { "fMixRight", 0.5f },
        { "fOutputLeft", 0.5f },
        { "fOutputRight", 0.5f },
        { "fVolDb", 0.0f },
        { "fMix", 0.5f },
    } };

    static constexpr bool isValidIndex (int index) noexcept { return index >= 0 && index < numParameters; }

    // -1 when no parameter has this exact name.
    static constexpr int indexOf (std::string_view name) noexcept
    {
        for (int i = 0; i < numParameters; ++i)
            if (entries[static_cast<size_t> (i)].name == name)
                return i;
        return -1;
    }

    enum Index
    {
        onButton = 0,
        leftSelButton,
        rightSelButton,
        stereoSelButton,
        stereoModeButton,
        linkModeButton,
        pingPongModeButton,
        preDelayLeft,
        preDelayRight,
        delaySyncButton,
        delayTripletButton,
        delayDotButton,
        delayLeft,
        delayRight,
        feedbackLeft,
        feedbackRight,
        panLeft,
        panRight,
        filterOnButton,
        filterLPButton,
        filterHPButton,
        filterBPButton,
        filterOnButtonB,
        filterLPButtonB,
        filterHPButtonB,
        filterBPButtonB,
        filterFreqLeft,
        filterResLeft,
        filterFreqRight,
        filterResRight,
        mixLeft,
        mixRight,
        outputLeft,
        outputRight,
        volDb,
        mix
    };
};
