/*
 * Passes each host call straight to the wrapped processor, which reports tempo through this
 * driver's play head. Heap allocations counted around every processBlock call are added to a
 * running total that the battery reads back.
 */
#include "ProcessorDriver.h"

#include "tests/common/AllocationCounter.h"

ProcessorDriver::ProcessorDriver()
{
    processor.setPlayHead (&playHead);
}

void ProcessorDriver::prepare (double sampleRate, int announcedBlockSize)
{
    processor.setRateAndBufferSizeDetails (sampleRate, announcedBlockSize);
    processor.prepareToPlay (sampleRate, announcedBlockSize);
}

void ProcessorDriver::release()
{
    processor.releaseResources();
}

void ProcessorDriver::setValue (int index, float value)
{
    processor.setParameter (index, value);
}

void ProcessorDriver::process (juce::AudioBuffer<float>& block)
{
    juce::MidiBuffer midi;
    // Counting covers only processBlock, so the MidiBuffer built just above is left out of the
    // total.
    AllocationCounter::startCounting();
    processor.processBlock (block, midi);
    allocations += AllocationCounter::stopCounting();
}

juce::MemoryBlock ProcessorDriver::state()
{
    juce::MemoryBlock bank;
    processor.getStateInformation (bank);
    return bank;
}
