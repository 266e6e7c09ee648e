#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

// A value written by one thread that never waits, read whole by others: readers retry
// while a write is in progress. Stored as atomic words so that the copy is well defined.
template <typename T> class SeqLock
{
    static_assert (std::is_trivially_copyable_v<T>);

public:
    explicit SeqLock (const T& initial = T {}) noexcept { write (initial); }

    void write (const T& value) noexcept
    {
        Words w {};
        std::memcpy (w.data(), &value, sizeof (T));
        const auto s = sequence.load (std::memory_order_relaxed);
        sequence.store (s + 1, std::memory_order_relaxed);
        std::atomic_thread_fence (std::memory_order_release);
        for (size_t i = 0; i < numWords; ++i)
            words[i].store (w[i], std::memory_order_relaxed);
        sequence.store (s + 2, std::memory_order_release);
    }

    T read() const noexcept
    {
        Words w {};
        for (;;)
        {
            const auto before = sequence.load (std::memory_order_acquire);
            for (size_t i = 0; i < numWords; ++i)
                w[i] = words[i].load (std::memory_order_relaxed);
            std::atomic_thread_fence (std::memory_order_acquire);
            if ((before & 1u) == 0 && sequence.load (std::memory_order_relaxed) == before)
                break;
        }
        T value;
        std::memcpy (static_cast<void*> (&value), w.data(), sizeof (T));
        return value;
    }

private:
    static constexpr size_t numWords = (sizeof (T) + sizeof (std::uint64_t) - 1) / sizeof (std::uint64_t);
    using Words = std::array<std::uint64_t, numWords>;

    std::atomic<std::uint32_t> sequence { 0 };
    std::array<std::atomic<std::uint64_t>, numWords> words {};
};
