// Diagnostic for investigations/ardour/crash-rate.sh (docs/ardour.md), preloaded into Ardour:
// every malloc, new or aligned allocation (not calloc) of exactly GUARD_SIZE bytes (1024, a
// 256-sample buffer, unless set) gets pages of its own, out of glibc's heap, with an inaccessible
// page right after it (or right before it, with GUARD_BEFORE set), and is made inaccessible, never
// reused, when freed. A write past either end or after the free then faults at the writer; every
// other allocation goes to glibc as before.
//   gcc -O2 -shared -fPIC -o guard-pages.so investigations/ardour/guard-pages.c
//   LD_PRELOAD=$PWD/guard-pages.so investigations/ardour/crash-rate.sh ...
#define _GNU_SOURCE
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

extern void* __libc_malloc (size_t);
extern void __libc_free (void*);
extern void* __libc_realloc (void*, size_t);
extern void* __libc_memalign (size_t, size_t);

enum
{
    page = 4096,
    slots = 1 << 17
};
static size_t guardSize = 1024;
static int guardBefore;
static unsigned long guarded;
// Open addressing; a freed entry becomes a tombstone, since its pages are never reused.
static void* table[slots];
static void* const tombstone = (void*)1;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

__attribute__ ((constructor)) static void configure (void)
{
    const char* size = getenv ("GUARD_SIZE");
    if (size != NULL && strtoul (size, NULL, 10) > 0 && strtoul (size, NULL, 10) <= page)
        guardSize = strtoul (size, NULL, 10);
    guardBefore = getenv ("GUARD_BEFORE") != NULL;
}

__attribute__ ((destructor)) static void report (void)
{
    char line[80];
    const int n =
        snprintf (line, sizeof line, "guard-pages: %lu allocations of %zu bytes guarded\n", guarded, guardSize);
    if (write (2, line, (size_t)n) < 0)
        return;
}

static uintptr_t offsetInPage (void)
{
    return guardBefore ? 0 : page - guardSize;
}
static size_t slotOf (const void* p)
{
    return ((uintptr_t)p / page) % slots;
}
static char* mappingOf (void* p)
{
    return (char*)((uintptr_t)p & ~(uintptr_t)(page - 1)) - (guardBefore ? page : 0);
}

// True if p came from allocate(); forgetting it also makes its pages inaccessible.
static int known (void* p, int forget)
{
    if (p == NULL || ((uintptr_t)p & (page - 1)) != offsetInPage())
        return 0;
    int found = 0;
    pthread_mutex_lock (&lock);
    for (size_t s = slotOf (p), n = 0; n < slots && table[s] != NULL; s = (s + 1) % slots, ++n)
        if (table[s] == p)
        {
            if (forget)
                table[s] = tombstone;
            found = 1;
            break;
        }
    pthread_mutex_unlock (&lock);
    if (found && forget)
        mprotect (mappingOf (p), 2 * page, PROT_NONE);
    return found;
}

static void* allocate (void)
{
    char* base = mmap (NULL, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return NULL;
    mprotect (guardBefore ? base : base + page, page, PROT_NONE);
    void* p = guardBefore ? base + page : base + page - guardSize;
    pthread_mutex_lock (&lock);
    size_t s = slotOf (p), n = 0;
    while (table[s] != NULL && n++ < slots)
        s = (s + 1) % slots;
    const int stored = table[s] == NULL;
    if (stored)
        table[s] = p;
    pthread_mutex_unlock (&lock);
    if (! stored)
    {
        munmap (base, 2 * page);
        return __libc_malloc (guardSize);
    }
    __atomic_add_fetch (&guarded, 1, __ATOMIC_RELAXED);
    return p;
}

static int takes (size_t size, size_t alignment)
{
    return size == guardSize && alignment <= guardSize;
}

void* malloc (size_t size)
{
    return takes (size, 1) ? allocate() : __libc_malloc (size);
}

void free (void* p)
{
    if (! known (p, 1))
        __libc_free (p);
}

void* realloc (void* p, size_t size)
{
    if (! known (p, 0))
        return __libc_realloc (p, size);
    void* copy = malloc (size);
    if (copy == NULL)
        return NULL;
    memcpy (copy, p, size < guardSize ? size : guardSize);
    free (p);
    return copy;
}

void* memalign (size_t alignment, size_t size)
{
    return takes (size, alignment) ? allocate() : __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size)
{
    return memalign (alignment, size);
}

int posix_memalign (void** out, size_t alignment, size_t size)
{
    void* p = memalign (alignment, size);
    if (p == NULL)
        return 12; // ENOMEM
    *out = p;
    return 0;
}
