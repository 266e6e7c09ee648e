#pragma once

#include "../engine/qDelaySyncCS.h"
#include "ParameterTable.h"
#include "ProgramNameRequest.h"
#include "ProgramRecord.h"
#include "SeqLock.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class QVPluginAudioProcessor : public juce::AudioProcessor, public juce::VSTCallbackHandler
{
public:
    static constexpr int numPrograms = 128;

    QVPluginAudioProcessor();
    ~QVPluginAudioProcessor() override;

    const juce::String getName() const override { return "QV-Delay ZT"; }
    void prepareToPlay (double sampleRate, int estimatedBlockSize) override;
    void releaseResources() override { }
    void reset() override { }
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    const juce::String getInputChannelName (int channelIndex) const override { return juce::String (channelIndex + 1); }
    const juce::String getOutputChannelName (int channelIndex) const override
    {
        return juce::String (channelIndex + 1);
    }
    bool isInputChannelStereoPair (int) const override { return true; }
    bool isOutputChannelStereoPair (int) const override { return true; }
    bool silenceInProducesSilenceOut() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    // AAX tells channel configurations apart by this code; ours is JUCE's base code plus the
    // index of the configuration in our list, where stereo in and out is the first and only one.
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    // Parameters by index.
    using juce::AudioProcessor::getParameterName;
    using juce::AudioProcessor::getParameterText;
    int getNumParameters() override { return ParameterTable::numParameters; }
    const juce::String getParameterName (int index) override;
    float getParameter (int index) override;
    void setParameter (int index, float value) override;
    const juce::String getParameterText (int index) override;
    bool isParameterAutomatable (int) const override { return true; }
    static juce::String formatValue (float value);

    // Programs.
    int getNumPrograms() override { return numPrograms; }
    int getCurrentProgram() override { return currentProgram.load (std::memory_order_relaxed); }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    // State: the bank document (all programs) and the current-program document.
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;
    juce::String getCurrentProgramName() const;
    // Answers utf8ProgramNameRequest alone.
    juce::pointer_sized_int handleVstManufacturerSpecific (juce::int32 index, juce::pointer_sized_int value, void* ptr,
                                                           float opt) override;
    // The bank or current-program document in data, or nothing where data is not one: what the
    // state operations accept, for readers of state files.
    static std::unique_ptr<juce::XmlElement> readDocument (const void* data, int sizeInBytes, bool bank);
    float getProgramValue (int program, int index) const noexcept
    {
        return juce::isPositiveAndBelow (program, numPrograms) && ParameterTable::isValidIndex (index)
            ? valueInProgram (program, index)
            : 0.0f;
    }

    // The play-head position as of the end of the last block; safe to call from any thread.
    juce::AudioPlayHead::PositionInfo getHostPosition() const noexcept { return hostPosition.read(); }
    static juce::AudioPlayHead::PositionInfo defaultPosition();

    float getSampleRateOfEngine() const noexcept { return engine->globalSampleRate.load (std::memory_order_relaxed); }
    const qDelaySyncCS& getEngine() const noexcept { return *engine; }

    // The instance a framework client made last on the calling thread: how an entry point in
    // front of a client finds the processor behind the handle the client gives the host.
    static QVPluginAudioProcessor* lastCreatedOnThisThread() noexcept;

    int editorWidth = 525;
    int editorHeight = 312;

private:
    static std::unique_ptr<juce::XmlElement> readAnyDocument (const void* data, int sizeInBytes);
    void loadBank (juce::XmlElement& xml);
    void loadCurrentProgram (juce::XmlElement& xml);
    void updateEngine();
    void tellHostTheLiveValues();
    void readHostPosition();
    float valueInProgram (int program, int index) const noexcept
    {
        return programs[static_cast<size_t> (program)]->values[static_cast<size_t> (index)].load (
            std::memory_order_relaxed);
    }
    float value (int index) const noexcept
    {
        return liveValues[static_cast<size_t> (index)].load (std::memory_order_relaxed);
    }

    SeqLock<juce::AudioPlayHead::PositionInfo> hostPosition;
    std::unique_ptr<qDelaySyncCS> engine;
    std::array<std::atomic<float>, ParameterTable::numParameters> liveValues;
    float outputGainLeft = 1.0f;
    float outputGainRight = 1.0f;
    // The tempo of hostPosition, kept apart so that the engine's update need not read the record.
    float hostTempo = 120.0f;

    // The bits of what the engine's last update read: parameters by index (those it does not read
    // stay 0), then the tempo and the sample rate. The first updates run whatever they read.
    static constexpr size_t tempoInput = ParameterTable::numParameters, sampleRateInput = tempoInput + 1;
    using EngineInputs = std::array<std::uint32_t, sampleRateInput + 1>;
    EngineInputs engineInputs {};
    int settlingUpdates = 3;
    // Set by prepareToPlay, taken by the next block.
    std::atomic<bool> streamStarting { false };

    // The gain of an output value, recomputed only when the value's bits change.
    struct CachedOutputGain
    {
        float of (float v) noexcept;

        std::uint32_t value = 0;
        bool known = false;
        float gain = 1.0f;
    };
    CachedOutputGain cachedGainLeft, cachedGainRight;
    // Names are not atomic: hosts may rename and save on different threads. Never taken on
    // the audio thread.
    mutable std::mutex nameLock;
    juce::String currentProgramName { "Default" };
    std::atomic<int> currentProgram { 0 };
    std::array<std::unique_ptr<ProgramRecord>, numPrograms> programs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QVPluginAudioProcessor)
};
