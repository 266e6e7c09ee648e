/* What the bench hosts share (peerbench.cpp for LV2, vst2bench.c for VST 2.4): the options, the
 * signal, the measurements and their output, so that both formats are timed by the same code.
 * A host describes its plug-in with the callbacks of HarnessPlugin and hands it to harnessRun. */
#pragma once

#include <stdint.h>

enum
{
    harnessSampleRate = 48000
};

typedef struct
{
    uint32_t frames; /* timed per repetition */
    uint32_t block;
    uint32_t repetitions;
    uint32_t warmUp; /* frames run before timing and before the memory after audio is read */
    int probe; /* an impulse instead of noise; prints the echo peaks */
    int skipRun; /* everything but the plug-in's processing: the host's own share */
} HarnessOptions;

/* The shared options, as "[-n FRAMES] ..." for a usage line. */
extern const char* const harnessUsage;

void harnessDefaults (HarnessOptions* options);

/* Reads the shared option at argv[*i] with its value and moves *i past it: 1 when it was one,
 * 0 when the argument is not a shared option, -1 when its value is missing or bad. */
int harnessParseOption (HarnessOptions* options, int argc, char** argv, int* i);

/* The host's audio buffers, one of options.block frames per channel. The harness writes the
 * inputs before every block and reads the outputs after it. */
typedef struct
{
    uint32_t numInputs, numOutputs;
    float** inputs;
    float** outputs;
} HarnessBuffers;

typedef struct
{
    void* context;
    /* Loads the plug-in's library; 0 when it cannot (after saying why on stderr). */
    int (*load) (void* context);
    /* Creates, sets up and activates the instance on these buffers; 0 when it cannot. */
    int (*start) (void* context, const HarnessBuffers* buffers);
    /* The host's own work before a block of n frames (its event buffers); may be NULL. */
    void (*prepare) (void* context, uint32_t n);
    /* The plug-in's processing of a block of n frames: all that callgrind counts. */
    void (*process) (void* context, uint32_t n);
    void (*stop) (void* context);
} HarnessPlugin;

/* Runs the plug-in with channels of noise (or the probe's impulse) and prints the results as
 * key=value lines; returns the process's exit code. */
int harnessRun (const HarnessOptions* options, uint32_t numInputs, uint32_t numOutputs, const HarnessPlugin* plugin);
