#pragma once

#include "qBP2p.h"
#include "qComb.h"
#include "qDelay.h"
#include "qHP2p.h"
#include "qLP2p.h"

#include <atomic>
#include <cstdint>
#include <memory>

// The stereo delay: pre-delay, feedback delay and an optional filter chain per channel,
// then a linear pan matrix. Returns the wet signal only.
class qDelaySyncCS final : public qEffect
{
public:
    qDelaySyncCS();
    ~qDelaySyncCS() override;

    float* processFrame (float* frame, int numChannels) override;

    // The wet signal of numFrames frames, in place in two separate channel buffers: the same bits
    // as processFrame on each (left[i], right[i]) in turn.
    void processBlock (float* left, float* right, int numFrames);

    // The same for input that is already finite, as processBlock makes it first.
    void processFiniteBlock (float* left, float* right, int numFrames);

    void setPreDelayLeft (float v);
    void setPreDelayRight (float v);
    void setDelayLeft (float v);
    void setDelayRight (float v);
    void setFilterFrequencyLeft (float v);
    void setFilterFrequencyRight (float v);

    // Frequency value and resonance of a side's three filters at once: the same bits as
    // setFilterFrequency* followed by setting each resonance and updating, but the note frequencies
    // and the coefficients are recomputed only when what they depend on changed.
    void setFiltersLeft (float frequencyValue, float resonance);
    void setFiltersRight (float frequencyValue, float resonance);

    // Note denominator (64 … 1) for a 0..1 value.
    static int noteDivision (float v) noexcept;

    // Seconds for a delay value under the current sync, dotted, triplet and tempo settings.
    float delaySeconds (float v) const noexcept;

    // Per instance, so that preparing one instance never retunes another.
    std::atomic<float> globalSampleRate { 44100.0f };

    bool pingPong = false;
    bool syncOn = false;
    bool dotted = false;
    bool triplet = false;
    bool filterOnLeft = false, filterOnRight = false;
    bool filterLPLeft = false, filterLPRight = false;
    bool filterHPLeft = false, filterHPRight = false;
    bool filterBPLeft = false, filterBPRight = false;
    float tempo = 120.0f;
    float panLeft = 0.0f;
    float panRight = 0.0f;

    std::unique_ptr<qComb> combLeft, combRight;
    std::unique_ptr<qDelay> preDelayLeft, preDelayRight;
    std::unique_ptr<qLP2p> lowPassLeft, lowPassRight;
    std::unique_ptr<qHP2p> highPassLeft, highPassRight;
    std::unique_ptr<qBP2p> bandPassLeft, bandPassRight;

private:
    static void setFrequencies (float v, qLP2p& lp, qHP2p& hp, qBP2p& bp);

    // A side's note frequencies and the bits of the value they were computed from.
    struct NoteFrequencies
    {
        std::uint32_t value = 0;
        bool known = false;
        float low = 0.0f, high = 0.0f;
    };
    static void setFilters (float v, float resonance, NoteFrequencies& notes, qLP2p& lp, qHP2p& hp, qBP2p& bp);
    NoteFrequencies notesLeft, notesRight;

    // Component by component, for blocks in which a delay line or comb is bypassed.
    void processComponentwise (float* left, float* right, int numFrames);

    // Both sides in lanes, in qDelaySyncCSBlock.cpp: the same bits as processComponentwise.
    void processLanes (float* left, float* right, int numFrames) noexcept;
};
