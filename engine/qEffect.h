#pragma once

// Base of every DSP object: one sample (or one interleaved frame) per call.
class qEffect
{
public:
    virtual ~qEffect() = default;

    virtual float* processFrame (float* frame, int /*numChannels*/) { return frame; }
    virtual float processSample (float x) { return x; }

    bool bypass = false;
};
