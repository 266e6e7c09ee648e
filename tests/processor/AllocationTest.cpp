// The audio callback must never touch the heap: every allocation entry point of this
// executable is counted while a block is processed.
#include "ProcessorTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <new>

extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);
extern "C" void __libc_free (void*);

namespace
{
std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };

void note() noexcept
{
    if (counting.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);
}

void* allocate (size_t size)
{
    note();
    if (void* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

extern "C" void* malloc (size_t size)
{
    note();
    return __libc_malloc (size);
}
extern "C" void* calloc (size_t n, size_t size)
{
    note();
    return __libc_calloc (n, size);
}
extern "C" void* realloc (void* p, size_t size)
{
    note();
    return __libc_realloc (p, size);
}
extern "C" void free (void* p)
{
    __libc_free (p);
}

void* operator new (size_t size)
{
    return allocate (size);
}
void* operator new[] (size_t size)
{
    return allocate (size);
}
void* operator new (size_t size, const std::nothrow_t&) noexcept
{
    return __libc_malloc (size == 0 ? 1 : size);
}
void* operator new[] (size_t size, const std::nothrow_t&) noexcept
{
    return __libc_malloc (size == 0 ? 1 : size);
}
void operator delete (void* p) noexcept
{
    __libc_free (p);
}
void operator delete[] (void* p) noexcept
{
    __libc_free (p);
}
void operator delete (void* p, size_t) noexcept
{
    __libc_free (p);
}
void operator delete[] (void* p, size_t) noexcept
{
    __libc_free (p);
}

TEST (AudioThread, ProcessBlockNeverAllocates)
{
    // The counter itself must see an allocation, or the hook is not active.
    counting = true;
    auto* probe = new int (1);
    counting = false;
    delete probe;
    ASSERT_EQ (allocations.exchange (0), 1);

    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const int blockSize : { 1, 64, 512, 4096 })
        {
            QVPluginAudioProcessor p;
            TestPlayHead head;
            p.setPlayHead (&head);
            p.prepareToPlay (rate, blockSize);
            setParameters (p,
                           { { "fDelaySyncButton", 1.0f },
                             { "fPingPongModeButton", 1.0f },
                             { "fFeedbackLeft", 0.9f },
                             { "fFilterHPButton", 1.0f },
                             { "fFilterBPButton", 1.0f },
                             { "fDelayLeft", 0.5f } });
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            juce::Random random (7);
            for (int b = 0; b < 8; ++b)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (ch, i, random.nextFloat() - 0.5f);
                counting = true;
                p.processBlock (buffer, midi);
                counting = false;
            }
            EXPECT_EQ (allocations.exchange (0), 0) << rate << " Hz, blocks of " << blockSize;
        }
    }
}
