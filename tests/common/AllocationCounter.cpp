/*
 * Replaces malloc, calloc, realloc, free and the global operator new and delete with versions that
 * forward to glibc's __libc_ entry points, counting each allocating call while the counting flag
 * is set. startCounting zeroes the counter before raising the flag, and stopCounting lowers it and
 * takes the count. Frees are never counted. isInPlace checks that these replacements are the ones
 * linked.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);
extern "C" void __libc_free (void*);

namespace
{
// Relaxed atomics: calls from any thread are counted, with no ordering beyond the counter itself.
std::atomic<bool> counting { false };
std::atomic<int> allocations { 0 };

void note() noexcept
{
    if (counting.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);
}

// Zero bytes become one, so a zero-size new still returns a non-null pointer.
void* allocate (size_t size)
{
    note();
    // Calls __libc_malloc rather than malloc, so one new is counted once, not twice.
    if (void* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void AllocationCounter::startCounting() noexcept
{
    // The counter is cleared before the flag goes up, so the window starts from zero even if an
    // earlier one was never stopped.
    allocations.store (0, std::memory_order_relaxed);
    counting.store (true, std::memory_order_relaxed);
}

int AllocationCounter::stopCounting() noexcept
{
    counting.store (false, std::memory_order_relaxed);
    // Reading and clearing happen in one step, so the next window starts from zero.
    return allocations.exchange (0, std::memory_order_relaxed);
}

bool AllocationCounter::isInPlace()
{
    startCounting();
    // Through a volatile pointer, or the compiler may leave the allocation out.
    int* volatile probe = new int (1);
    const int counted = stopCounting();
    delete probe;
    // Exactly one means operator new reached the replacement; without it the count stays zero.
    return counted == 1;
}

extern "C" void* malloc (size_t size)
{
    note();
    // Forwarding to the __libc_ entry keeps the replacement from calling itself.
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
    note();
    return __libc_malloc (size == 0 ? 1 : size);
}
void* operator new[] (size_t size, const std::nothrow_t&) noexcept
{
    note();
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
