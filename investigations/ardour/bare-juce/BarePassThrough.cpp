/*
 * Declares a JUCE processor with one stereo input bus and one stereo output bus and no processing,
 * state, programs, MIDI or editor, and exports it through the factory function that JUCE's plug-in
 * wrappers call.
 */
#include <juce_audio_processors/juce_audio_processors.h>
// A stereo pass-through with nothing else: what any JUCE plug-in loads.
struct BarePassThrough : juce::AudioProcessor
{
    BarePassThrough()
        : AudioProcessor (BusesProperties()
                              .withInput ("In", juce::AudioChannelSet::stereo())
                              .withOutput ("Out", juce::AudioChannelSet::stereo()))
    {
    }
    const juce::String getName() const override { return "Bare"; }
    void prepareToPlay (double, int) override { }
    void releaseResources() override { }
    // An empty processBlock leaves the buffer as it was handed in, so with matching stereo buses
    // the input passes through unchanged.
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override { }
    double getTailLengthSeconds() const override { return 0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override { }
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override { }
    void getStateInformation (juce::MemoryBlock&) override { }
    void setStateInformation (const void*, int) override { }
};
// Each call returns a new instance, owned by the caller.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BarePassThrough();
}
