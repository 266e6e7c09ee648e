// Input files of the renderer: any bytes through its own WAV reading, with and without a --rate
// that the file must match, and the tail the renderer then adds for --tail.
#include "FuzzTarget.h"
#include "tools/RenderOptions.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    RenderOptions options;
    options.inputPath = "fuzzed.wav";
    if (data[0] & 1)
        options.sampleRate = 48000.0;
    options.tailSeconds = (data[0] & 2) != 0 ? 600.0 : 0.5;
    juce::AudioBuffer<float> audio;
    double rate = 0.0;
    juce::String error;
    if (options.readInput (std::make_unique<juce::MemoryInputStream> (data + 1, size - 1, false), audio, rate, error))
    {
        // The length qvrender then gives the buffer; not allocated here, since long tails at high
        // rates are what a user may ask for.
        volatile int length = audio.getNumSamples() + options.tailFrames (rate);
        (void)length;
    }
    return 0;
}
