// Diagnostic for investigations/ardour/crash-rate.sh (docs/ardour.md), preloaded into Ardour:
// JUCE's plug-in message thread polls its queue every 1 ms; this makes its idle sleep 200 ms
// instead.
//   gcc -O2 -shared -fPIC -o slow-poll.so investigations/ardour/slow-poll.c -ldl
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
static pthread_t juceThread;
static atomic_int known; // set after juceThread, so a reader that sees it sees the thread
int pthread_setname_np (pthread_t t, const char* name)
{
    static int (*real) (pthread_t, const char*);
    if (! real)
        real = dlsym (RTLD_NEXT, "pthread_setname_np");
    if (strncmp (name, "JUCE Plugin Message", 19) == 0)
    {
        juceThread = t;
        atomic_store (&known, 1);
        fprintf (stderr, "slow-poll: found JUCE's message thread\n");
    }
    return real (t, name);
}
int nanosleep (const struct timespec* req, struct timespec* rem)
{
    static int (*real) (const struct timespec*, struct timespec*);
    if (! real)
        real = dlsym (RTLD_NEXT, "nanosleep");
    if (atomic_load (&known) && pthread_equal (pthread_self(), juceThread) && req->tv_sec == 0
        && req->tv_nsec == 1000000)
    {
        struct timespec longer = { 0, 200000000 };
        return real (&longer, rem);
    }
    return real (req, rem);
}
