/* The host side of the VST 2.4 interface that our C hosts share (the probe in this folder and
 * bench/peerbench/vst2bench.c): loading a plug-in library, the host callback and opening an
 * instance. The callback answers the version and the play-head time; nothing else.
 *
 * Each host is one C file that includes this: fst's headers define a constant with external
 * linkage in C, so they cannot be in two files of one program. */
#pragma once

#define FST_DONT_DEPRECATE_UNKNOWN 1
#include <fst/aeffectx.h>

#ifdef _WIN32
#include <windows.h>
typedef HMODULE Vst2Library;
#else
#include <dlfcn.h>
typedef void* Vst2Library;
#endif
#include <stdio.h>
#include <string.h>

typedef AEffect* (*Vst2Entry) (audioMasterCallback);

static VstIntPtr vst2HostVersion = 2400;
static VstTimeInfo vst2TimeInfo;

#ifdef _WIN32
/* NULL when the library cannot be loaded; vst2PrintLoadError says why. */
static inline Vst2Library vst2LoadLibrary (const char* path)
{
    return LoadLibraryA (path);
}

static inline void* vst2Symbol (Vst2Library library, const char* name)
{
    return (void*)GetProcAddress (library, name);
}

static inline void vst2PrintLoadError (const char* path)
{
    fprintf (stderr, "cannot load %s: error %lu\n", path, (unsigned long)GetLastError());
}
#else
static inline Vst2Library vst2LoadLibrary (const char* path)
{
    return dlopen (path, RTLD_NOW | RTLD_LOCAL);
}

static inline void* vst2Symbol (Vst2Library library, const char* name)
{
    return dlsym (library, name);
}

static inline void vst2PrintLoadError (const char* path)
{
    fprintf (stderr, "cannot load %s: %s\n", path, dlerror());
}
#endif

/* What the callback answers to audioMasterVersion (2400 unless set). */
static inline void vst2SetHostVersion (VstIntPtr version)
{
    vst2HostVersion = version;
}

/* The play-head time the callback hands out: a rate, a tempo and 4/4. */
static inline void vst2SetTempo (double sampleRate, double bpm)
{
    memset (&vst2TimeInfo, 0, sizeof vst2TimeInfo);
    vst2TimeInfo.sampleRate = sampleRate;
    vst2TimeInfo.tempo = bpm;
    vst2TimeInfo.timeSigNumerator = 4;
    vst2TimeInfo.timeSigDenominator = 4;
    vst2TimeInfo.flags = kVstTempoValid | kVstTimeSigValid;
}

static inline VstIntPtr vst2HostCallback (AEffect* effect, int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    (void)effect;
    (void)index;
    (void)value;
    (void)ptr;
    (void)opt;

    switch (opcode)
    {
        case audioMasterVersion:
            return vst2HostVersion;
        case audioMasterGetTime:
            return (VstIntPtr)&vst2TimeInfo;
        default:
            return 0;
    }
}

static inline VstIntPtr vst2Dispatch (AEffect* e, int opcode, int index, VstIntPtr value, void* ptr, float opt)
{
    return e->dispatcher (e, opcode, index, value, ptr, opt);
}

/* An instance made by entry and opened; NULL when entry makes none. */
static inline AEffect* vst2Open (Vst2Entry entry)
{
    AEffect* e = entry (vst2HostCallback);
    if (e != NULL)
        vst2Dispatch (e, effOpen, 0, 0, NULL, 0.0f);
    return e;
}

/* An opened instance set to the rate and block size and resumed, ready to process. */
static inline AEffect* vst2OpenRunning (Vst2Entry entry, float sampleRate, int blockSize)
{
    AEffect* e = vst2Open (entry);
    if (e == NULL)
        return NULL;
    vst2Dispatch (e, effSetSampleRate, 0, 0, NULL, sampleRate);
    vst2Dispatch (e, effSetBlockSize, 0, blockSize, NULL, 0.0f);
    vst2Dispatch (e, effMainsChanged, 0, 1, NULL, 0.0f);
    return e;
}

static inline void vst2Close (AEffect* e)
{
    if (e != NULL)
        vst2Dispatch (e, effClose, 0, 0, NULL, 0.0f);
}
