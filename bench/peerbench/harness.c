/* Runs a plug-in supplied as callbacks on a looped second of generated white noise and prints its
   processing cost and memory use as key=value lines. In probe mode it plays an impulse instead and
   prints where the echoes fall. harnessRun owns the order: it allocates the host buffers and the
   noise, then calls the plug-in's load and start, then either probe or measure, then stop. Both
   paths feed blocks through runBlock, which fills the inputs, lets the host prepare, and calls the
   plug-in's process. Only that process call is inside callgrind's collection toggles. */
#define _POSIX_C_SOURCE 200809L /* clock_gettime */

#include "harness.h"

#include <valgrind/callgrind.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <xmmintrin.h>

/* Lists the options that harnessParseOption accepts, so every host prints the same usage line. */
const char* const harnessUsage = "[-n FRAMES] [-b BLOCK] [-r REPETITIONS] [-w WARM_UP_FRAMES] [--probe] [--skip-run]";

/* One second of the signal, played in a loop. */
enum
{
    /* The noise source holds this many frames per channel, and fillInputs wraps around it. */
    loopFrames = harnessSampleRate
};

void harnessDefaults (HarnessOptions* options)
{
    /* Each default can be overridden by harnessParseOption. Only -w may be zero. */
    options->frames = 480000;
    options->block = 256;
    options->repetitions = 5;
    /* 30 s of audio: enough for every measured plug-in to have written its whole delay memory,
     * so that timing sees the steady state rather than first-touch page faults. */
    options->warmUp = 30 * harnessSampleRate;
    options->probe = 0;
    options->skipRun = 0;
}

/* Accepts only a decimal string with nothing after it. Zero is refused unless mayBeZero is set.
   *out is written even when the text is rejected. */
static int readCount (const char* text, uint32_t* out, int mayBeZero)
{
    char* end = NULL;
    const unsigned long value = strtoul (text, &end, 10);
    *out = (uint32_t)value;
    return *end == '\0' && value <= UINT32_MAX && (mayBeZero || value > 0);
}

int harnessParseOption (HarnessOptions* options, int argc, char** argv, int* i)
{
    const char* s = argv[*i];
    /* The third character tells the two flags apart: 'p' for --probe, 's' for --skip-run. */
    if (strcmp (s, "--probe") == 0 || strcmp (s, "--skip-run") == 0)
    {
        *(s[2] == 'p' ? &options->probe : &options->skipRun) = 1;
        ++*i;
        return 1;
    }
    uint32_t* target = strcmp (s, "-n") == 0 ? &options->frames
        : strcmp (s, "-b") == 0              ? &options->block
        : strcmp (s, "-r") == 0              ? &options->repetitions
        : strcmp (s, "-w") == 0              ? &options->warmUp
                                             : NULL;
    if (target == NULL)
        return 0;
    /* A missing value and a bad value both give -1. Only the warm-up target is allowed to be zero. */
    if (*i + 1 >= argc || ! readCount (argv[*i + 1], target, target == &options->warmUp))
        return -1;
    *i += 2;
    return 1;
}

/* Resident set size of this process, from /proc/self/statm. */
static long residentKb (void)
{
    long pages = 0, resident = 0;
    FILE* f = fopen ("/proc/self/statm", "r");
    if (f != NULL)
    {
        /* The second field of statm is the resident page count. A failed read reports 0 pages. */
        if (fscanf (f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        fclose (f);
    }
    /* Pages times page size in KiB. With 4096-byte pages, 1000 resident pages give 4000 KB. */
    return resident * (sysconf (_SC_PAGESIZE) / 1024);
}

/* Thread CPU time is used for processing, so waiting on other processes is not counted. */
static double threadCpuSeconds (void)
{
    struct timespec t;
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double)t.tv_sec + 1e-9 * (double)t.tv_nsec;
}

/* A monotonic clock is used for the one-off instantiation time, which can include work such as
   file reads. */
static double wallMilliseconds (void)
{
    struct timespec t;
    clock_gettime (CLOCK_MONOTONIC, &t);
    return 1e3 * (double)t.tv_sec + 1e-6 * (double)t.tv_nsec;
}

static float** allocateChannels (uint32_t count, uint32_t frames)
{
    /* Asks for at least one pointer, so a zero-channel request still returns non-NULL. calloc also
       zeroes every buffer, so unwritten frames read as silence. */
    float** channels = calloc (count > 0 ? count : 1, sizeof (float*));
    for (uint32_t c = 0; channels != NULL && c < count; ++c)
        if ((channels[c] = calloc (frames, sizeof (float))) == NULL)
            channels = NULL;
    /* Any failed allocation ends the process with exit code 2 instead of returning. */
    if (channels == NULL)
    {
        fprintf (stderr, "out of memory\n");
        exit (2);
    }
    return channels;
}

static void freeChannels (float** channels, uint32_t count)
{
    for (uint32_t c = 0; c < count; ++c)
        free (channels[c]);
    free (channels);
}

typedef enum
{
    noise,
    silence,
    impulse /* 1 in the block's first frame, then silence */
} Signal;

/* The harness's state shared by every block: the fixed options and plug-in, the host buffers, the
   noise source, and the running frame position. */
typedef struct
{
    const HarnessOptions* options;
    const HarnessPlugin* plugin;
    HarnessBuffers buffers;
    float** source;
    /* Counts every frame fed since the start, whatever the signal, so noise resumes where the last
       noise block left off. */
    uint64_t position;
} Harness;

static void fillInputs (Harness* h, uint32_t n, Signal signal)
{
    for (uint32_t c = 0; c < h->buffers.numInputs; ++c)
    {
        float* in = h->buffers.inputs[c];
        /* Silence and impulse blocks clear the whole block. Only an impulse then sets the first
           frame. */
        if (signal != noise)
        {
            memset (in, 0, n * sizeof (float));
            in[0] = signal == impulse ? 1.0f : 0.0f;
            continue;
        }
        /* Every channel starts at the same offset into the loop, because position only advances
           after all channels have been filled. */
        uint32_t at = (uint32_t)(h->position % loopFrames);
        for (uint32_t done = 0; done < n; at = 0)
        {
            /* Copies up to the end of the loop, then continues from frame 0. For example, with
               48000 loop frames, position 47900 and n = 256, the first chunk is 100 frames and the
               second is 156. */
            const uint32_t chunk = n - done < loopFrames - at ? n - done : loopFrames - at;
            memcpy (in + done, h->source[c] + at, chunk * sizeof (float));
            done += chunk;
        }
    }
    h->position += n;
}

static void runBlock (Harness* h, uint32_t n, Signal signal, int collect)
{
    fillInputs (h, n, signal);
    /* The host's own preparation runs outside the collection window, so callgrind counts only the
       plug-in. */
    if (h->plugin->prepare != NULL)
        h->plugin->prepare (h->plugin->context, n);
    if (collect)
        CALLGRIND_TOGGLE_COLLECT;
    /* With --skip-run the plug-in is never called. The run then measures only the harness and host
       share. */
    if (! h->options->skipRun)
        h->plugin->process (h->plugin->context, n);
    if (collect)
        CALLGRIND_TOGGLE_COLLECT;
}

static void runFrames (Harness* h, uint64_t frames, int collect)
{
    for (uint64_t done = 0; done < frames; done += h->options->block)
    {
        const uint64_t left = frames - done;
        /* The final block is shorter when frames is not a multiple of block. For example, 1000
           frames in blocks of 256 give three blocks of 256 and one of 232. */
        runBlock (h, left < h->options->block ? (uint32_t)left : h->options->block, noise, collect);
    }
}

/* Prints up to six local maxima of |x| (over +-5 ms, above -60 dB) as milliseconds:amplitude. */
static void printEchoPeaks (float** outputs, uint32_t numOutputs, int frames)
{
    /* Uses a 5 ms half-window, which is 240 frames at 48 kHz. */
    const int window = harnessSampleRate / 200;
    for (uint32_t c = 0; c < numOutputs; ++c)
    {
        const float* out = outputs[c];
        printf ("out%u peaks (ms:amp):", c);
        int shown = 0;
        for (int i = 0; i < frames && shown < 6; ++i)
        {
            const float v = fabsf (out[i]);
            if (v < 1e-3f)
                continue;
            int isMax = 1;
            /* A frame counts as a peak only if no frame within the window on either side is
               louder. Ties with equal magnitude still count. */
            for (int k = i > window ? i - window : 0; k < frames && k <= i + window && isMax; ++k)
                isMax = k == i || fabsf (out[k]) <= v;
            if (isMax)
            {
                printf (" %.1f:%.3f", 1000.0 * i / harnessSampleRate, (double)out[i]);
                ++shown;
                /* Skips the rest of the window after a peak, so one echo is not reported twice. */
                i += window;
            }
        }
        printf ("\n");
    }
}

/* A second of silence lets parameter smoothing settle; then an impulse and two seconds of what
 * follows it. */
static void probe (Harness* h)
{
    const uint32_t block = h->options->block, frames = 2 * loopFrames;
    float** collected = allocateChannels (h->buffers.numOutputs, frames);
    /* Runs at least one second of silence, rounded up to whole blocks. */
    for (uint32_t done = 0; done < loopFrames; done += block)
        runBlock (h, block, silence, 0);
    /* Collects only whole blocks. If 2 s is not a multiple of block, the tail stays at the zeros
       calloc gave it. */
    for (uint32_t done = 0; done + block <= frames; done += block)
    {
        runBlock (h, block, done == 0 ? impulse : silence, 0);
        for (uint32_t c = 0; c < h->buffers.numOutputs; ++c)
            memcpy (collected[c] + done, h->buffers.outputs[c], block * sizeof (float));
    }
    printEchoPeaks (collected, h->buffers.numOutputs, (int)frames);
    freeChannels (collected, h->buffers.numOutputs);
}

static void measure (Harness* h, long residentWithLibrary, long residentStarted, double startMs)
{
    const HarnessOptions* o = h->options;
    /* The warm-up runs untimed and outside callgrind collection, before the post-audio memory
       reading. */
    runFrames (h, o->warmUp, 0);
    const long residentAfterAudio = residentKb();
    printf ("block=%u\nframes=%u\nwarm_up_frames=%u\nns_per_frame=", o->block, o->frames, o->warmUp);
    for (uint32_t r = 0; r < o->repetitions; ++r)
    {
        const double start = threadCpuSeconds();
        runFrames (h, o->frames, 1);
        /* Converts seconds per repetition into ns per frame. For example, 0.048 s for 480000
           frames prints 100.000. */
        printf (" %.3f", (threadCpuSeconds() - start) * 1e9 / o->frames);
    }
    /* Both instance figures are measured from the resident size just after the library loaded, so
       the library's own pages are excluded. */
    printf ("\ninstantiate_ms=%.3f\ninstance_kb=%ld\ninstance_after_audio_kb=%ld\n", startMs,
            residentStarted - residentWithLibrary, residentAfterAudio - residentWithLibrary);
}

int harnessRun (const HarnessOptions* options, uint32_t numInputs, uint32_t numOutputs, const HarnessPlugin* plugin)
{
    _mm_setcsr (_mm_getcsr() | 0x8040); /* FTZ and DAZ, as hosts run their plug-ins */

    /* The host's buffers and signal come first, so that the memory measured around loading and
     * instantiation is the plug-in's alone. */
    Harness h = { options, plugin, { numInputs, numOutputs, NULL, NULL }, NULL, 0 };
    h.buffers.inputs = allocateChannels (numInputs, options->block);
    h.buffers.outputs = allocateChannels (numOutputs, options->block);
    h.source = allocateChannels (numInputs, loopFrames);
    /* A linear congruential generator with a fixed seed gives the same signal on every run.
       Channels differ because the sequence simply continues from one channel to the next. */
    uint32_t seed = 12345; /* white noise at 0.25, independent per channel */
    for (uint32_t c = 0; c < numInputs; ++c)
        for (uint32_t i = 0; i < loopFrames; ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            /* The top 24 bits of the seed scaled by 2/2^24 land in [0, 2). Subtracting 1 and
               multiplying by 0.25 gives [-0.25, 0.25). */
            h.source[c][i] = 0.25f * ((float)(seed >> 8) * (2.0f / 16777216.0f) - 1.0f);
        }

    const long residentBeforeLibrary = residentKb();
    /* Exit code 3 means the library did not load, and 5 means the instance did not start. */
    if (! plugin->load (plugin->context))
        return 3;
    const long residentWithLibrary = residentKb();
    const double startBegin = wallMilliseconds();
    if (! plugin->start (plugin->context, &h.buffers))
        return 5;
    const double startMs = wallMilliseconds() - startBegin;
    const long residentStarted = residentKb();

    if (options->probe)
        probe (&h);
    else
    {
        /* Library memory is printed only in measure mode. It is the resident growth across load
           alone. */
        printf ("library_kb=%ld\n", residentWithLibrary - residentBeforeLibrary);
        measure (&h, residentWithLibrary, residentStarted, startMs);
    }
    plugin->stop (plugin->context);
    freeChannels (h.source, numInputs);
    freeChannels (h.buffers.inputs, numInputs);
    freeChannels (h.buffers.outputs, numOutputs);
    return 0;
}
