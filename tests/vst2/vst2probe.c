/* A minimal VST 2.4 host: loads a plug-in (.so, or .dll on Windows) and checks what a host sees
 * of QV-Delay ZT.
 *
 *   vst2probe PLUGIN [--dump FILE]
 *   vst2probe PLUGIN --editor      (opens and closes the editor in a window, a hundred times over)
 *   vst2probe PLUGIN --presets DIR (loads the factory .fxp and .fxb files in DIR)
 *
 * --dump writes the stereo output of a fixed scene (filters, feedback, ping-pong, synced
 * delays) as raw 32-bit floats, so that two builds can be compared bit for bit.
 * The closing line is "N passed, M failed"; the exit code is 1 when anything failed.
 */

#include "vst2host.h"

#ifndef _WIN32
#include <unistd.h>
#endif
#ifdef QV_PROBE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif
#include <ctype.h>
#include <math.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef int (*StubProc) (void);

enum
{
    numParams = 36,
    numPrograms = 128,
    blockSize = 512,
    sampleRate = 48000,
    sentinel = 0x7f
};

/* Parameter indices used below. */
enum
{
    pOnButton = 0,
    pPingPong = 6,
    pSync = 9,
    pDotted = 11,
    pDelayLeft = 12,
    pDelayRight = 13,
    pFeedbackLeft = 14,
    pFeedbackRight = 15,
    pFilterOnLeft = 18,
    pFilterOnRight = 22,
    pMixLeft = 30
};

/* The number hosts send for effSetBypass (fst only has a placeholder for it). */
enum
{
    hostSetBypass = 44
};

/* 64-bit Windows hosts know only VSTPluginMain; everywhere else "main" is exported as well. */
#ifdef _WIN64
enum
{
    exportsMain = 0
};
#else
enum
{
    exportsMain = 1
};
#endif

static int passed, failed;

static void check (int ok, const char* format, ...)
{
    va_list args;
    va_start (args, format);
    printf ("%s ", ok ? "ok  " : "FAIL");
    vprintf (format, args);
    printf ("\n");
    va_end (args);

    if (ok)
        ++passed;
    else
        ++failed;
}

/* ---- the host ---------------------------------------------------------------------------- */

static Vst2Entry pluginMain;

/* An instance ready to process: rate, block size, resumed. */
static AEffect* openRunning (void)
{
    AEffect* e = vst2OpenRunning (pluginMain, (float)sampleRate, blockSize);
    if (e == NULL)
        check (0, "VSTPluginMain creates an instance to process with");
    return e;
}

/* Fills buf with the sentinel, lets the plug-in write into it, and returns how many bytes past
 * the terminator were touched (0 when it kept within maxChars + 1). */
static int textOf (AEffect* e, int opcode, int index, char* buf, size_t size, size_t maxChars)
{
    memset (buf, sentinel, size);
    vst2Dispatch (e, opcode, index, 0, buf, 0.0f);
    buf[size - 1] = '\0';
    int touched = 0;
    for (size_t i = maxChars + 1; i < size - 1; ++i)
        touched += (unsigned char)buf[i] != sentinel;
    return touched;
}

/* ---- audio ------------------------------------------------------------------------------- */

/* Runs n samples through e, block by block; in/out are per channel. */
static void run (AEffect* e, float* inL, float* inR, float* outL, float* outR, int n)
{
    for (int pos = 0; pos < n; pos += blockSize)
    {
        const int count = n - pos < blockSize ? n - pos : blockSize;
        float* ins[2] = { inL + pos, inR + pos };
        float* outs[2] = { outL + pos, outR + pos };
        e->processReplacing (e, ins, outs, count);
    }
}

typedef struct
{
    float *inL, *inR, *outL, *outR;
    int n;
} Buffers;

/* The next value of a linear congruential sequence, as a sample in [-1, 1). */
static float nextNoise (uint32_t* state)
{
    *state = *state * 1664525u + 1013904223u;
    return (float)(int32_t)*state / 2147483648.0f;
}

static Buffers makeBuffers (int n)
{
    Buffers b = { calloc ((size_t)n, sizeof (float)), calloc ((size_t)n, sizeof (float)),
                  calloc ((size_t)n, sizeof (float)), calloc ((size_t)n, sizeof (float)), n };
    if (! b.inL || ! b.inR || ! b.outL || ! b.outR)
    {
        fprintf (stderr, "out of memory\n");
        exit (2);
    }
    return b;
}

static void freeBuffers (Buffers* b)
{
    free (b->inL);
    free (b->inR);
    free (b->outL);
    free (b->outR);
}

/* 1 when out holds `level` at each of the given samples and nothing audible anywhere else. */
static int isEchoPattern (const float* out, int n, const int* at, int count, float level)
{
    for (int i = 0; i < n; ++i)
    {
        int expected = 0;
        for (int k = 0; k < count; ++k)
            expected |= at[k] == i;
        if (expected ? fabsf (out[i] - level) > 1e-6f : fabsf (out[i]) > 1e-6f)
        {
            printf ("     sample %d is %g\n", i, (double)out[i]);
            return 0;
        }
    }
    return 1;
}

static void clearFilters (AEffect* e)
{
    e->setParameter (e, pFilterOnLeft, 0.0f);
    e->setParameter (e, pFilterOnRight, 0.0f);
}

/* Free delay times of 0.25 s and 0.125 s at 48 kHz, dry and wet at half level each, and an
 * impulse on both inputs at sample 0 of 16384. */
static AEffect* impulseScene (AEffect* e, Buffers* b)
{
    if (e == NULL)
        return NULL;
    clearFilters (e);
    e->setParameter (e, pDelayLeft, 0.25f);
    e->setParameter (e, pDelayRight, 0.125f);
    *b = makeBuffers (16384);
    b->inL[0] = b->inR[0] = 1.0f;
    return e;
}

static AEffect* openImpulseScene (Buffers* b)
{
    return impulseScene (openRunning(), b);
}

static void checkAudio (void)
{
    /* Each channel's own echo of the impulse. */
    {
        vst2SetTempo (sampleRate, 120.0);
        Buffers b;
        AEffect* e = openImpulseScene (&b);
        if (e == NULL)
            return;
        run (e, b.inL, b.inR, b.outL, b.outR, b.n);
        const int left[] = { 0, 12000 }, right[] = { 0, 6000 };
        check (isEchoPattern (b.outL, b.n, left, 2, 0.5f), "impulse: left echo at sample 12000 (0.25 s)");
        check (isEchoPattern (b.outR, b.n, right, 2, 0.5f), "impulse: right echo at sample 6000 (0.125 s)");
        freeBuffers (&b);
        vst2Close (e);
    }

    /* Synced to the host's tempo of 150: a quarter is 0.4 s, an eighth 0.2 s. */
    {
        vst2SetTempo (sampleRate, 150.0);
        AEffect* e = openRunning();
        if (e == NULL)
            return;
        clearFilters (e);
        e->setParameter (e, pSync, 1.0f);
        e->setParameter (e, pDelayLeft, 0.75f);
        e->setParameter (e, pDelayRight, 0.5f);

        Buffers b = makeBuffers (20480);
        b.inL[0] = b.inR[0] = 1.0f;
        run (e, b.inL, b.inR, b.outL, b.outR, b.n);
        const int left[] = { 0, 19200 }, right[] = { 0, 9600 };
        check (isEchoPattern (b.outL, b.n, left, 2, 0.5f), "synced at host tempo 150: quarter echo at sample 19200");
        check (isEchoPattern (b.outR, b.n, right, 2, 0.5f), "synced at host tempo 150: eighth echo at sample 9600");
        freeBuffers (&b);
        vst2Close (e);
        vst2SetTempo (sampleRate, 120.0);
    }

    /* A host that sets a new rate while the instance is resumed (Audacity does, before it
     * renders) gets delays at that rate: 0.25 s is 12000 samples at 48 kHz, not 11025. */
    {
        AEffect* e = vst2OpenRunning (pluginMain, 44100.0f, blockSize);
        if (e == NULL)
            return;
        vst2Dispatch (e, effSetSampleRate, 0, 0, NULL, (float)sampleRate);
        Buffers b;
        impulseScene (e, &b);
        run (e, b.inL, b.inR, b.outL, b.outR, b.n);
        const int left[] = { 0, 12000 }, right[] = { 0, 6000 };
        check (isEchoPattern (b.outL, b.n, left, 2, 0.5f) && isEchoPattern (b.outR, b.n, right, 2, 0.5f),
               "rate set to %g while resumed: echoes at samples 12000 and 6000", (double)sampleRate);
        freeBuffers (&b);
        vst2Close (e);
    }

    /* Host bypass: audio passes untouched and the engine does not advance, so an echo that was
     * on its way arrives late by exactly the bypassed time. */
    {
        AEffect* e = openRunning();
        if (e == NULL)
            return;
        clearFilters (e);
        e->setParameter (e, pDelayLeft, 0.25f);
        e->setParameter (e, pDelayRight, 0.25f);

        const int bypassed = 8 * blockSize;
        Buffers first = makeBuffers (blockSize), during = makeBuffers (bypassed), after = makeBuffers (16384);
        first.inL[0] = first.inR[0] = 1.0f;
        run (e, first.inL, first.inR, first.outL, first.outR, first.n);

        check (vst2Dispatch (e, hostSetBypass, 0, 1, NULL, 0.0f) == 1, "effSetBypass(1) is accepted");
        uint32_t noise = 12345;
        for (int i = 0; i < bypassed; ++i)
        {
            during.inL[i] = nextNoise (&noise);
            during.inR[i] = -during.inL[i] * 0.5f;
        }
        run (e, during.inL, during.inR, during.outL, during.outR, bypassed);
        check (memcmp (during.inL, during.outL, sizeof (float) * (size_t)bypassed) == 0
                   && memcmp (during.inR, during.outR, sizeof (float) * (size_t)bypassed) == 0,
               "bypassed: output is the input, bit for bit");

        vst2Dispatch (e, hostSetBypass, 0, 0, NULL, 0.0f);
        run (e, after.inL, after.inR, after.outL, after.outR, after.n);
        const int echo[] = { 12000 - blockSize };
        check (isEchoPattern (after.outL, after.n, echo, 1, 0.5f) && isEchoPattern (after.outR, after.n, echo, 1, 0.5f),
               "after bypass: the echo resumes where the engine stopped (late by the bypassed time)");

        freeBuffers (&first);
        freeBuffers (&during);
        freeBuffers (&after);
        vst2Close (e);
    }

    /* Hosts with an output switched off pass one buffer for both, in blocks as large as they
     * like; a suspended instance some go on processing. */
    {
        Buffers b;
        AEffect* e = openImpulseScene (&b);
        if (e == NULL)
            return;
        float* ins[2] = { b.inL, b.inR };
        float* outs[2] = { b.outL, b.outL };
        e->processReplacing (e, ins, outs, b.n);
        const int right[] = { 0, 6000 };
        check (isEchoPattern (b.outL, b.n, right, 2, 0.5f),
               "both outputs in one buffer, a block of %d: the buffer holds the right output", b.n);

        vst2Dispatch (e, effMainsChanged, 0, 0, NULL, 0.0f);
        uint32_t noise = 777;
        for (int i = 0; i < blockSize; ++i)
            b.inL[i] = b.inR[i] = b.outL[i] = b.outR[i] = nextNoise (&noise);
        run (e, b.inL, b.inR, b.outL, b.outR, blockSize);
        int silent = 1;
        for (int i = 0; i < blockSize; ++i)
            silent &= b.outL[i] == 0.0f && b.outR[i] == 0.0f;
        check (silent, "processing while suspended gives silence");

        freeBuffers (&b);
        vst2Close (e);
    }
}

/* The scene for --dump: default filters, feedback, ping-pong and synced delays. */
static int dumpScene (const char* path)
{
    vst2SetTempo (sampleRate, 132.0);
    AEffect* e = openRunning();
    if (e == NULL)
        return 0;
    e->setParameter (e, pSync, 1.0f);
    e->setParameter (e, pDelayLeft, 0.6f);
    e->setParameter (e, pDelayRight, 0.4f);
    e->setParameter (e, pFeedbackLeft, 0.7f);
    e->setParameter (e, pFeedbackRight, 0.55f);
    e->setParameter (e, pPingPong, 1.0f);
    e->setParameter (e, pMixLeft, 0.8f);

    Buffers b = makeBuffers (sampleRate * 2);
    uint32_t noise = 777;
    for (int i = 0; i < 4800; ++i)
    {
        b.inL[i] = nextNoise (&noise) * 0.5f;
        b.inR[i] = (float)(i % 200 - 100) / 200.0f; /* a ramp: no libm, so both builds feed the same bits */
    }
    run (e, b.inL, b.inR, b.outL, b.outR, b.n);
    vst2Close (e);
    vst2SetTempo (sampleRate, 120.0);

    FILE* f = fopen (path, "wb");
    int ok = f != NULL;
    for (int i = 0; ok && i < b.n; ++i)
        ok = fwrite (&b.outL[i], sizeof (float), 1, f) == 1 && fwrite (&b.outR[i], sizeof (float), 1, f) == 1;
    if (f != NULL)
        ok = fclose (f) == 0 && ok;
    freeBuffers (&b);
    return ok;
}

/* ---- what the host sees ------------------------------------------------------------------ */

static void checkIdentity (AEffect* e)
{
    char text[256];

    check (e->magic == kEffectMagic, "magic is 'VstP'");
    check (e->uniqueID == CCONST ('q', 'Z', '0', '2'), "unique ID is 'qZ02' (got 0x%08x)", (unsigned)e->uniqueID);
    check (e->version == 120, "AEffect version 120 (got %d)", e->version);
    check (vst2Dispatch (e, effGetVendorVersion, 0, 0, NULL, 0.0f) == 120, "vendor version 120");
    check (vst2Dispatch (e, effGetVstVersion, 0, 0, NULL, 0.0f) == 2400, "VST version 2400");
    check (vst2Dispatch (e, effGetPlugCategory, 0, 0, NULL, 0.0f) == kPlugCategEffect, "category: effect");
    check (e->numInputs == 2 && e->numOutputs == 2, "2 inputs, 2 outputs (got %d, %d)", e->numInputs, e->numOutputs);
    check (e->numPrograms == numPrograms, "%d programs (got %d)", numPrograms, e->numPrograms);
    check (e->numParams == numParams, "%d parameters (got %d)", numParams, e->numParams);
    check (e->initialDelay == 0, "initial delay 0");

    const VstIntPtr expectedFlags =
        effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks | effFlagsNoSoundInStop;
    check (e->flags == expectedFlags,
           "flags: editor, replacing, chunks, no sound in stop, and nothing else (got 0x%lx)", (unsigned long)e->flags);
    check (e->processReplacing != NULL, "processReplacing is set");

    const struct
    {
        int opcode;
        const char* name;
        const char* expected;
    } strings[] = {
        { effGetEffectName, "effect name", "QV-Delay ZT" },
        { effGetProductString, "product string", "QV-Delay ZT" },
        { effGetVendorString, "vendor string", "Quorvane" },
    };
    for (size_t i = 0; i < sizeof strings / sizeof strings[0]; ++i)
    {
        memset (text, 0, sizeof text);
        const VstIntPtr r = vst2Dispatch (e, strings[i].opcode, 0, 0, text, 0.0f);
        check (r == 1 && strcmp (text, strings[i].expected) == 0, "%s \"%s\" (got \"%s\")", strings[i].name,
               strings[i].expected, text);
    }
}

static void checkCanDo (AEffect* e)
{
    const struct
    {
        const char* query;
        VstIntPtr expected;
    } answers[] = {
        { "receiveVstEvents", -1 },
        { "receiveVstMidiEvent", -1 },
        { "receiveVstMidiEvents", -1 },
        { "sendVstEvents", -1 },
        { "sendVstMidiEvent", -1 },
        { "sendVstMidiEvents", -1 },
        { "receiveVstTimeInfo", 1 },
        { "conformsToWindowRules", 1 },
        { "bypass", 1 },
        { "openCloseAnyThread", -1 },
        { "supportsViewDpiScaling", 0 },
        { "hasCockosExtensions", 0 },
        { "hasCockosViewAsConfig", 0 },
        { "MPE", 0 },
        { "sizeWindow", 0 },
        { "offline", 0 },
        { "bypas", 0 },
        { "bypass ", 0 },
        { "", 0 },
    };
    for (size_t i = 0; i < sizeof answers / sizeof answers[0]; ++i)
    {
        const VstIntPtr r = vst2Dispatch (e, effCanDo, 0, 0, (void*)answers[i].query, 0.0f);
        check (r == answers[i].expected, "canDo \"%s\" -> %ld (got %ld)", answers[i].query, (long)answers[i].expected,
               (long)r);
    }
    check (vst2Dispatch (e, effCanDo, 0, 0, NULL, 0.0f) == 0, "canDo without a string -> 0");
}

static void checkParameters (AEffect* e)
{
    char text[256];
    int longNames = 0, longTexts = 0, emptyNames = 0;

    for (int i = 0; i < numParams; ++i)
    {
        longNames += textOf (e, effGetParamName, i, text, sizeof text, 15) != 0 || strlen (text) > 15;
        emptyNames += text[0] == '\0';
        longTexts += textOf (e, effGetParamDisplay, i, text, sizeof text, 23) != 0 || strlen (text) > 23;
    }
    check (longNames == 0 && emptyNames == 0, "all %d names are 1 to 15 characters, nothing written past them",
           numParams);
    check (longTexts == 0, "all %d texts are at most 23 characters, nothing written past them", numParams);

    /* Hosts keep settings, controller assignments and automation by name. */
    char seen[numParams][16];
    int clashes = 0;
    for (int i = 0; i < numParams; ++i)
    {
        textOf (e, effGetParamName, i, text, sizeof text, 15);
        snprintf (seen[i], sizeof seen[i], "%s", text);
        for (int j = 0; j < i; ++j)
            if (strcmp (seen[i], seen[j]) == 0)
            {
                printf ("     %d and %d are both \"%s\"\n", j, i, text);
                ++clashes;
            }
    }
    check (clashes == 0, "the %d names as cut to 15 characters are all different", numParams);

    const struct
    {
        int index;
        const char* expected;
    } names[] = {
        { pOnButton, "fOnButton" },
        { pPingPong, "fPingPongModeBu" }, /* fPingPongModeButton */
        { pFilterOnRight - 4, "fFilterOnButton" },
        { pFilterOnRight, "fFilterOnButtnB" }, /* fFilterOnButtonB, kept apart from its left twin */
        { 35, "fMix" },
    };
    for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i)
    {
        textOf (e, effGetParamName, names[i].index, text, sizeof text, 15);
        check (strcmp (text, names[i].expected) == 0, "name %d is \"%s\" (got \"%s\")", names[i].index,
               names[i].expected, text);
    }

    e->setParameter (e, pDelayLeft, 0.35f);
    textOf (e, effGetParamDisplay, pDelayLeft, text, sizeof text, 23);
    check (e->getParameter (e, pDelayLeft) == 0.35f && strcmp (text, "0.35") == 0,
           "setParameter 0.35 reads back as 0.35, shown as \"0.35\" (got \"%s\")", text);

    /* VST 2.4 keeps its continuous values and two-decimal texts: a switch holds 0.7 as sent, and
     * every parameter, the two that do nothing among them, can be automated. */
    e->setParameter (e, pOnButton, 0.7f);
    textOf (e, effGetParamDisplay, pOnButton, text, sizeof text, 23);
    check (e->getParameter (e, pOnButton) == 0.7f && strcmp (text, "0.70") == 0,
           "a switch set to 0.7 holds 0.7, shown as \"0.70\" (got \"%s\")", text);
    e->setParameter (e, pOnButton, 1.0f);
    int automatable = 0;
    for (int i = 0; i < numParams; ++i)
        automatable += vst2Dispatch (e, effCanBeAutomated, i, 0, NULL, 0.0f) == 1;
    check (automatable == numParams, "all %d parameters can be automated (got %d)", numParams, automatable);

    /* A host that sends a value far out of range must not get a text longer than the limit. */
    e->setParameter (e, pDelayLeft, 1e30f);
    const int spilled = textOf (e, effGetParamDisplay, pDelayLeft, text, sizeof text, 23);
    check (spilled == 0 && strlen (text) <= 23, "text of an out-of-range value is cut to 23 characters (\"%s\")", text);
    e->setParameter (e, pDelayLeft, 0.0f);
}

/* Hosts hold program names in 24 bytes: a longer name reaches them cut to 23 bytes, never in the
 * middle of a UTF-8 character, and nothing lands past the terminator. A host's name is UTF-8
 * where its bytes are ("Café" stays "Café"), else Latin-1: "\xe9" alone comes back as two bytes. */
static void checkLongProgramNames (AEffect* e)
{
    const struct
    {
        const char* name;
        const char* expected;
    } cases[] = {
        { "abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvw" },
        { "abcdefghijklmnopqrstu\xe9xyz", "abcdefghijklmnopqrstu\xc3\xa9" },
        { "abcdefghijklmnopqrstuv\xe9xyz", "abcdefghijklmnopqrstuv" },
        { "Caf\xc3\xa9", "Caf\xc3\xa9" },
        { "\xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\xb8 abcdefghijk",
          "\xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\xb8 abcdefg" },
        { "abcdefghijklmnopqrstu\xe2\x82\xac", "abcdefghijklmnopqrstu" },
        { "abcdefghijklmnopqrst\xe2\x82\xac", "abcdefghijklmnopqrst\xe2\x82\xac" },
    };
    const int opcodes[] = { effGetProgramName, effGetProgramNameIndexed };
    char text[256];

    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
    {
        vst2Dispatch (e, effSetProgramName, 0, 0, (void*)cases[i].name, 0.0f);
        for (size_t k = 0; k < 2; ++k)
        {
            const int spilled = textOf (e, opcodes[k], 0, text, sizeof text, 23);
            check (spilled == 0 && strcmp (text, cases[i].expected) == 0,
                   "opcode %d cuts a %d-character name to \"%s\" (got \"%s\", %d bytes past byte 24)", opcodes[k],
                   (int)strlen (cases[i].name), cases[i].expected, text, spilled);
        }
    }
    vst2Dispatch (e, effSetProgramName, 0, 0, (void*)"Probe Name", 0.0f);
}

static void checkPrograms (AEffect* e)
{
    char text[256];
    int named = 0;

    for (int p = 0; p < numPrograms; ++p)
    {
        memset (text, 0, sizeof text);
        named += vst2Dispatch (e, effGetProgramNameIndexed, p, 0, text, 0.0f) == 1 && text[0] != '\0';
    }
    check (named == numPrograms, "all %d programs have a name (%d do)", numPrograms, named);
    check (vst2Dispatch (e, effGetProgramNameIndexed, numPrograms, 0, text, 0.0f) == 0, "no program %d", numPrograms);

    check (vst2Dispatch (e, effGetProgram, 0, 0, NULL, 0.0f) == 0, "current program is 0");
    vst2Dispatch (e, effSetProgramName, 0, 0, (void*)"Probe Name", 0.0f);
    memset (text, 0, sizeof text);
    vst2Dispatch (e, effGetProgramName, 0, 0, text, 0.0f);
    check (strcmp (text, "Probe Name") == 0, "effSetProgramName / effGetProgramName (got \"%s\")", text);

    e->setParameter (e, pFeedbackLeft, 0.25f);
    const int ignored[] = { numPrograms, 130, -1 };
    for (size_t i = 0; i < sizeof ignored / sizeof ignored[0]; ++i)
    {
        vst2Dispatch (e, effSetProgram, 0, ignored[i], NULL, 0.0f);
        memset (text, 0, sizeof text);
        vst2Dispatch (e, effGetProgramName, 0, 0, text, 0.0f);
        check (vst2Dispatch (e, effGetProgram, 0, 0, NULL, 0.0f) == 0 && e->getParameter (e, pFeedbackLeft) == 0.25f
                   && strcmp (text, "Probe Name") == 0,
               "effSetProgram(%d) changes nothing", ignored[i]);
    }

    vst2Dispatch (e, effSetProgram, 0, 5, NULL, 0.0f);
    check (vst2Dispatch (e, effGetProgram, 0, 0, NULL, 0.0f) == 5, "effSetProgram(5) selects program 5");
    vst2Dispatch (e, effSetProgram, 0, 0, NULL, 0.0f);

    checkLongProgramNames (e);
}

static int contains (const unsigned char* data, size_t size, const char* needle)
{
    const size_t n = strlen (needle);
    for (size_t i = 0; n <= size && i <= size - n; ++i)
        if (memcmp (data + i, needle, n) == 0)
            return 1;
    return 0;
}

/* Copies the chunk out at once: the plug-in owns its memory. */
static unsigned char* getChunk (AEffect* e, int isProgram, size_t* size)
{
    void* data = NULL;
    const VstIntPtr n = vst2Dispatch (e, effGetChunk, isProgram, 0, &data, 0.0f);
    *size = 0;
    if (n <= 0 || data == NULL)
        return NULL;
    unsigned char* copy = malloc ((size_t)n);
    if (copy != NULL)
    {
        memcpy (copy, data, (size_t)n);
        *size = (size_t)n;
    }
    return copy;
}

static void checkChunkFormat (const unsigned char* chunk, size_t size, const char* kind, const char* root)
{
    printf ("     %s chunk: %zu bytes\n", kind, size);
    check (size > 8 && memcmp (chunk, "VC2!", 4) == 0, "%s chunk starts with \"VC2!\"", kind);
    check (chunk != NULL && contains (chunk, size, root), "%s chunk holds <%s>", kind, root);
}

static void checkChunks (AEffect* e)
{
    /* The bank holds every program: a value of program 3 comes back once 3 is selected again. */
    {
        vst2Dispatch (e, effSetProgram, 0, 3, NULL, 0.0f);
        e->setParameter (e, pFeedbackRight, 0.75f);
        vst2Dispatch (e, effSetProgram, 0, 0, NULL, 0.0f);

        size_t size = 0;
        unsigned char* bank = getChunk (e, 0, &size);
        checkChunkFormat (bank, size, "bank", "QV-DELAY_ZT_BANK");

        vst2Dispatch (e, effSetProgram, 0, 3, NULL, 0.0f);
        e->setParameter (e, pFeedbackRight, 0.125f);
        vst2Dispatch (e, effSetProgram, 0, 0, NULL, 0.0f);
        if (bank != NULL)
            vst2Dispatch (e, effSetChunk, 0, (VstIntPtr)size, bank, 0.0f);
        vst2Dispatch (e, effSetProgram, 0, 3, NULL, 0.0f);
        const float restored = e->getParameter (e, pFeedbackRight);
        check (restored == 0.75f, "bank chunk round trip restores program 3's parameter %d to 0.75 (got %g)",
               pFeedbackRight, (double)restored);
        vst2Dispatch (e, effSetProgram, 0, 0, NULL, 0.0f);
        free (bank);
    }

    /* The program chunk is the current program, applied at once. */
    {
        e->setParameter (e, pMixLeft, 0.75f);
        size_t size = 0;
        unsigned char* program = getChunk (e, 1, &size);
        checkChunkFormat (program, size, "program", "QV-DELAY_ZT_PRESET");

        e->setParameter (e, pMixLeft, 0.125f);
        if (program != NULL)
            vst2Dispatch (e, effSetChunk, 1, (VstIntPtr)size, program, 0.0f);
        const float restored = e->getParameter (e, pMixLeft);
        check (restored == 0.75f, "program chunk round trip restores parameter %d to 0.75 (got %g)", pMixLeft,
               (double)restored);
        free (program);
    }
}

/* ---- the editor ------------------------------------------------------------------------- */

#if defined(_WIN32) || defined(QV_PROBE_X11)
#define PROBE_HAS_EDITOR 1

/* The host's side of the window system: a window to put the editor in, its event loop, and a
 * look at the editor's window inside it. */
#ifdef _WIN32
typedef HWND HostWindow;

static HostWindow openHostWindow (void)
{
    return CreateWindowExA (0, "STATIC", "vst2probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, NULL, NULL,
                            GetModuleHandleA (NULL), NULL);
}

static void closeHostWindow (HostWindow host)
{
    DestroyWindow (host);
}

static void* parentHandle (HostWindow host)
{
    return host;
}

static void pumpEvents (void)
{
    MSG message;
    while (PeekMessageA (&message, NULL, 0, 0, PM_REMOVE))
    {
        TranslateMessage (&message);
        DispatchMessageA (&message);
    }
}

static void sleepMilliseconds (int ms)
{
    Sleep ((DWORD)ms);
}

/* 1 when the host window holds an editor window, with its size and visibility. */
static int editorWindow (HostWindow host, int* width, int* height, int* visible)
{
    HWND editor = GetWindow (host, GW_CHILD);
    if (editor == NULL)
        return 0;
    RECT r;
    GetClientRect (editor, &r);
    *width = r.right;
    *height = r.bottom;
    *visible = IsWindowVisible (editor) != 0;
    return 1;
}

/* How many different colours a grid of points over the editor shows: a painted face has many. */
static int coloursShownBy (HostWindow host)
{
    HWND editor = GetWindow (host, GW_CHILD);
    if (editor == NULL)
        return 0;
    RECT r;
    GetClientRect (editor, &r);
    HDC dc = GetDC (editor);
    COLORREF seen[64];
    int count = 0;
    for (int y = 8; y < r.bottom; y += 24)
        for (int x = 8; x < r.right && count < 64; x += 24)
        {
            const COLORREF c = GetPixel (dc, x, y);
            int known = 0;
            for (int i = 0; i < count; ++i)
                known |= seen[i] == c;
            if (! known)
                seen[count++] = c;
        }
    ReleaseDC (editor, dc);
    return count;
}
#else
static Display* display;

/* A window of the editor's may vanish between a look and the next; that is no error here. */
static int ignoreXErrors (Display* d, XErrorEvent* event)
{
    (void)d;
    (void)event;
    return 0;
}

typedef Window HostWindow;

static HostWindow openHostWindow (void)
{
    if (display == NULL && (display = XOpenDisplay (NULL)) == NULL)
        return 0;
    XSetErrorHandler (ignoreXErrors);
    const Window host =
        XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 800, 600, 0, 0, WhitePixel (display, 0));
    XStoreName (display, host, "vst2probe");
    XMapWindow (display, host);
    XSync (display, False);
    return host;
}

static void closeHostWindow (HostWindow host)
{
    XDestroyWindow (display, host);
    XSync (display, False);
}

static void* parentHandle (HostWindow host)
{
    return (void*)(uintptr_t)host;
}

static void pumpEvents (void)
{
    while (XPending (display) > 0)
    {
        XEvent event;
        XNextEvent (display, &event);
    }
}

static void sleepMilliseconds (int ms)
{
    usleep ((useconds_t)ms * 1000u);
}

static Window firstChild (HostWindow host)
{
    Window root, parent, *children = NULL;
    unsigned count = 0;
    Window child = 0;
    if (XQueryTree (display, host, &root, &parent, &children, &count) && count > 0)
        child = children[0];
    if (children != NULL)
        XFree (children);
    return child;
}

static int editorWindow (HostWindow host, int* width, int* height, int* visible)
{
    const Window editor = firstChild (host);
    XWindowAttributes a;
    if (editor == 0 || ! XGetWindowAttributes (display, editor, &a))
        return 0;
    *width = a.width;
    *height = a.height;
    *visible = a.map_state == IsViewable;
    return 1;
}

static int coloursShownBy (HostWindow host)
{
    int width, height, visible;
    if (! editorWindow (host, &width, &height, &visible) || ! visible)
        return 0;
    XImage* image = XGetImage (display, firstChild (host), 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
    if (image == NULL)
        return 0;
    unsigned long seen[64];
    int count = 0;
    for (int y = 8; y < height; y += 24)
        for (int x = 8; x < width && count < 64; x += 24)
        {
            const unsigned long c = XGetPixel (image, x, y);
            int known = 0;
            for (int i = 0; i < count; ++i)
                known |= seen[i] == c;
            if (! known)
                seen[count++] = c;
        }
    XDestroyImage (image);
    return count;
}
#endif

/* Lets the plug-in's windows run for a while, as a host's event loop and idle calls do. */
static void runEditorFor (AEffect* e, int milliseconds)
{
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 10)
    {
        pumpEvents();
        vst2Dispatch (e, effEditIdle, 0, 0, NULL, 0.0f);
        sleepMilliseconds (10);
    }
}

static int hasEditor (HostWindow host)
{
    int width, height, visible;
    return editorWindow (host, &width, &height, &visible);
}

static void checkEditor (AEffect* e)
{
    check ((e->flags & effFlagsHasEditor) != 0, "the plug-in has an editor");

    ERect* size = NULL;
    vst2Dispatch (e, effEditGetRect, 0, 0, &size, 0.0f);
    const int width = size != NULL ? size->right - size->left : 0, height = size != NULL ? size->bottom - size->top : 0;
    check (width == 525 && height == 312, "effEditGetRect: 525 x 312 (got %d x %d)", width, height);

    HostWindow host = openHostWindow();
    check (host != 0, "the host window opens");
    if (host == 0)
        return;

    /* The first paint waits for the event loop, which a loaded machine may keep for seconds. */
    vst2Dispatch (e, effEditOpen, 0, 0, parentHandle (host), 0.0f);
    int colours = 0;
    for (int waited = 0; waited < 10000 && colours < 8; waited += 100)
    {
        runEditorFor (e, 100);
        colours = coloursShownBy (host);
    }
    int w = 0, h = 0, visible = 0;
    const int shown = editorWindow (host, &w, &h, &visible);
    check (shown && visible, "effEditOpen puts a visible editor window into the host's");
    check (w == 525 && h == 312, "the editor window is 525 x 312 (got %d x %d)", w, h);
    check (colours >= 8, "the editor paints its face (%d colours in a grid of points)", colours);

    vst2Dispatch (e, effEditClose, 0, 0, NULL, 0.0f);
    runEditorFor (e, 200);
    check (! hasEditor (host), "effEditClose takes the editor window away");

    /* A host may open the editor again after closing it. */
    vst2Dispatch (e, effEditOpen, 0, 0, parentHandle (host), 0.0f);
    runEditorFor (e, 300);
    check (hasEditor (host), "the editor opens a second time");
    vst2Dispatch (e, effEditClose, 0, 0, NULL, 0.0f);
    runEditorFor (e, 200);
    closeHostWindow (host);
}

/* Audio on a thread of its own, as a host's audio callback, while the editor comes and goes. */
typedef struct
{
    AEffect* e;
    atomic_int running, blocks, nonFinite;
} AudioJob;

static void* processUntilStopped (void* arg)
{
    AudioJob* job = arg;
    Buffers b = makeBuffers (blockSize);
    uint32_t noise = 1;
    while (atomic_load (&job->running))
    {
        for (int i = 0; i < blockSize; ++i)
            b.inL[i] = b.inR[i] = nextNoise (&noise) * 0.5f;
        run (job->e, b.inL, b.inR, b.outL, b.outR, blockSize);
        for (int i = 0; i < blockSize; ++i)
            if (! isfinite (b.outL[i]) || ! isfinite (b.outR[i]))
                atomic_fetch_add (&job->nonFinite, 1);
        atomic_fetch_add (&job->blocks, 1);
    }
    freeBuffers (&b);
    return NULL;
}

/* How many of `times` openings showed the whole editor. */
static int openAndClose (AEffect* e, HostWindow host, int times)
{
    int whole = 0;
    for (int i = 0; i < times; ++i)
    {
        vst2Dispatch (e, effEditOpen, 0, 0, parentHandle (host), 0.0f);
        runEditorFor (e, 30);
        int w = 0, h = 0, visible = 0;
        whole += editorWindow (host, &w, &h, &visible) && w == 525 && h == 312;
        vst2Dispatch (e, effEditClose, 0, 0, NULL, 0.0f);
        runEditorFor (e, 10);
    }
    return whole;
}

static void resume (AEffect* e, float rate, int block)
{
    vst2Dispatch (e, effMainsChanged, 0, 0, NULL, 0.0f);
    vst2Dispatch (e, effSetSampleRate, 0, 0, NULL, rate);
    vst2Dispatch (e, effSetBlockSize, 0, block, NULL, 0.0f);
    vst2Dispatch (e, effMainsChanged, 0, 1, NULL, 0.0f);
}

/* A hundred openings over the states a host can leave a plug-in in. */
static void stressEditor (void)
{
    enum
    {
        times = 25
    };
    AEffect* e = openRunning();
    HostWindow host = openHostWindow();
    if (e == NULL || host == 0)
    {
        check (0, "an instance and a host window for the editor stress");
        return;
    }
    check (openAndClose (e, host, times) == times, "%d openings while resumed show the whole editor", times);

    AudioJob job = { e, 1, 0, 0 };
    pthread_t audio;
    pthread_create (&audio, NULL, processUntilStopped, &job);
    check (openAndClose (e, host, times) == times, "%d openings while audio runs", times);
    atomic_store (&job.running, 0);
    pthread_join (audio, NULL);
    check (atomic_load (&job.nonFinite) == 0 && atomic_load (&job.blocks) > times,
           "the audio thread ran %d blocks meanwhile, all finite", atomic_load (&job.blocks));

    vst2Dispatch (e, effMainsChanged, 0, 0, NULL, 0.0f);
    check (openAndClose (e, host, times) == times, "%d openings while suspended", times);

    resume (e, 0.0f, 0);
    check (openAndClose (e, host, times) == times, "%d openings at sample rate 0 and block size 0", times);

    resume (e, (float)sampleRate, blockSize);
    Buffers b = makeBuffers (blockSize);
    b.inL[0] = b.inR[0] = 1.0f;
    run (e, b.inL, b.inR, b.outL, b.outR, blockSize);
    int finite = 1;
    for (int i = 0; i < blockSize; ++i)
        finite = finite && isfinite (b.outL[i]) && isfinite (b.outR[i]);
    check (finite && b.outL[0] != 0.0f, "it plays again afterwards");
    freeBuffers (&b);
    closeHostWindow (host);
    vst2Close (e);
}
#endif

/* ---- main -------------------------------------------------------------------------------- */

/* ---- preset files ------------------------------------------------------------------------ */

static unsigned char* readFile (const char* path, size_t* size)
{
    FILE* f = fopen (path, "rb");
    unsigned char* data = NULL;
    *size = 0;
    if (f != NULL && fseek (f, 0, SEEK_END) == 0)
    {
        const long n = ftell (f);
        if (n > 0 && fseek (f, 0, SEEK_SET) == 0 && (data = malloc ((size_t)n)) != NULL)
            *size = fread (data, 1, (size_t)n, f);
    }
    if (f != NULL)
        fclose (f);
    return data;
}

static uint32_t bigEndianAt (const unsigned char* p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

/* Reads a program (.fxp) or bank (.fxb) file as a VST 2.4 host does and hands its chunk to the
 * plug-in; returns the number of programs the header announces, or -1 for a file not of ours. */
static int loadPresetFile (AEffect* e, const char* dir, const char* name, int isBank)
{
    char path[1024];
    snprintf (path, sizeof path, "%s/%s", dir, name);
    size_t size = 0;
    unsigned char* file = readFile (path, &size);
    const size_t chunkAt = isBank ? 160 : 60;
    int programs = -1;
    if (file != NULL && size > chunkAt && memcmp (file, "CcnK", 4) == 0
        && memcmp (file + 8, isBank ? "FBCh" : "FPCh", 4) == 0 && bigEndianAt (file + 16) == (uint32_t)e->uniqueID
        && bigEndianAt (file + 20) == 120 && bigEndianAt (file + chunkAt - 4) == size - chunkAt
        && bigEndianAt (file + 4) == size - 8)
    {
        programs = (int)bigEndianAt (file + 24);
        vst2Dispatch (e, effSetChunk, isBank ? 0 : 1, (VstIntPtr)(size - chunkAt), file + chunkAt, 0.0f);
    }
    free (file);
    return programs;
}

/* The attributes of a chunk's document in order: the text is one element on one line, and
 * every quote inside a value is written as an entity. */
typedef struct
{
    const char *name, *value;
    int nameLength, valueLength;
} Attribute;

enum
{
    maxAttributes = 4800
};

static int attributesOf (const unsigned char* chunk, size_t size, Attribute* out)
{
    const char* text = (const char*)chunk + 8;
    const char* end = (const char*)chunk + size;
    const char* at = memchr (text, ' ', (size_t)(end - text));
    int n = 0;
    while (at != NULL && n < maxAttributes)
    {
        const char* equals = memchr (at, '=', (size_t)(end - at));
        if (equals == NULL || equals + 2 > end || equals[1] != '"')
            break;
        const char* close = memchr (equals + 2, '"', (size_t)(end - equals - 2));
        if (close == NULL)
            break;
        out[n].name = at + 1;
        out[n].nameLength = (int)(equals - at - 1);
        out[n].value = equals + 2;
        out[n].valueLength = (int)(close - equals - 2);
        ++n;
        at = close + 1 < end && close[1] == ' ' ? close + 1 : NULL;
    }
    return n;
}

/* The program an attribute of the bank belongs to, from the number its name ends in; -1 for none. */
static int programOfAttribute (const Attribute* a)
{
    int digits = 0;
    while (digits < a->nameLength && isdigit ((unsigned char)a->name[a->nameLength - 1 - digits]))
        ++digits;
    return digits == 0 ? -1 : atoi (a->name + a->nameLength - digits);
}

static int sameText (const char* a, int aLength, const char* b, int bLength)
{
    return aLength == bLength && memcmp (a, b, (size_t)aLength) == 0;
}

/* Whether the bank went from `before` to `after` by program `target` alone becoming what
 * program `source` holds: every other record byte for byte as it was. */
static int onlyProgramBecame (const unsigned char* before, size_t beforeSize, const unsigned char* after,
                              size_t afterSize, int target, int source)
{
    static Attribute a[maxAttributes], b[maxAttributes];
    const int n = attributesOf (before, beforeSize, a);
    if (n < 4737 || attributesOf (after, afterSize, b) != n)
        return 0;
    for (int i = 0; i < n; ++i)
    {
        if (! sameText (a[i].name, a[i].nameLength, b[i].name, b[i].nameLength))
            return 0;
        if (programOfAttribute (&a[i]) != target)
        {
            if (! sameText (a[i].value, a[i].valueLength, b[i].value, b[i].valueLength))
                return 0;
            continue;
        }
        /* Program `source`'s attribute of the same kind: the records are 37 attributes apart. */
        const Attribute* from = &a[i + 37 * (source - target)];
        if (! sameText (b[i].value, b[i].valueLength, from->value, from->valueLength))
            return 0;
    }
    return 1;
}

/* The factory programs come after "Default" in a fresh bank, each with a program file of the same
 * name; applying one of those files, as a host does, changes the current program alone. */
static void checkPresetFiles (AEffect* e, const char* dir)
{
    char text[256], file[300], first[256] = { 0 };
    int factory = 0;
    vst2Dispatch (e, effGetProgramNameIndexed, 0, 0, first, 0.0f);
    for (int p = 1; p < numPrograms; ++p)
    {
        memset (text, 0, sizeof text);
        vst2Dispatch (e, effGetProgramNameIndexed, p, 0, text, 0.0f);
        if (strcmp (text, "Default") == 0)
            break;
        snprintf (file, sizeof file, "%s.fxp", text);
        check (loadPresetFile (e, dir, file, 0) == 1, "program %d, \"%s\", has its program file", p, text);
        factory = p;
    }
    check (factory >= 24 && strcmp (first, "Default") == 0, "program 0 is \"Default\", then %d factory programs",
           factory);
    int named = 0;
    for (int p = factory + 1; p < numPrograms; ++p)
    {
        memset (text, 0, sizeof text);
        vst2Dispatch (e, effGetProgramNameIndexed, p, 0, text, 0.0f);
        named += strcmp (text, "Default") != 0;
    }
    check (named == 0, "the programs after the factory ones are \"Default\" (%d are not)", named);

    /* On a fresh instance, from program 0 and from the last program. */
    const int targets[] = { 0, numPrograms - 1 };
    for (size_t t = 0; t < 2; ++t)
        for (int p = 1; p <= factory; ++p)
        {
            AEffect* fresh = vst2Open (pluginMain);
            if (fresh == NULL)
                return;
            vst2Dispatch (fresh, effSetProgram, 0, targets[t], NULL, 0.0f);
            vst2Dispatch (fresh, effGetProgramNameIndexed, p, 0, text, 0.0f);
            snprintf (file, sizeof file, "%s.fxp", text);
            size_t beforeSize = 0, afterSize = 0;
            unsigned char* before = getChunk (fresh, 0, &beforeSize);
            loadPresetFile (fresh, dir, file, 0);
            unsigned char* after = getChunk (fresh, 0, &afterSize);
            check (before != NULL && after != NULL
                       && onlyProgramBecame (before, beforeSize, after, afterSize, targets[t], p),
                   "%s into program %d: that program becomes program %d, the other 127 stay byte for byte", file,
                   targets[t], p);
            free (before);
            free (after);
            vst2Close (fresh);
        }

    check (loadPresetFile (e, dir, "Slapback.fxp", 0) == 1, "Slapback.fxp: a program file of this plug-in");
    memset (text, 0, sizeof text);
    vst2Dispatch (e, effGetProgramName, 0, 0, text, 0.0f);
    check (e->getParameter (e, pDelayLeft) == 0.1f && e->getParameter (e, pMixLeft) == 0.35f
               && e->getParameter (e, pFeedbackLeft) == 0.0f && strcmp (text, "Slapback") == 0,
           "Slapback.fxp sets 100 ms, no feedback, 35 %% mix and its name (\"%s\")", text);

    check (loadPresetFile (e, dir, "Dotted Eighth Ping-Pong.fxp", 0) == 1, "Dotted Eighth Ping-Pong.fxp loads");
    check (e->getParameter (e, pSync) == 1.0f && e->getParameter (e, pDotted) == 1.0f
               && e->getParameter (e, pPingPong) == 1.0f
               && fabsf (e->getParameter (e, pDelayLeft) - 7.0f / 12.0f) < 1e-6f
               && e->getParameter (e, pFeedbackLeft) == 0.4f,
           "Dotted Eighth Ping-Pong.fxp: synced, dotted, ping-pong, the eighth note, 40 %% feedback");

    check (loadPresetFile (e, dir, "QV-Delay ZT Factory.fxb", 1) == numPrograms, "the factory bank holds %d programs",
           numPrograms);
    memset (text, 0, sizeof text);
    vst2Dispatch (e, effGetProgramNameIndexed, 2, 0, text, 0.0f);
    check (strcmp (text, "Rockabilly Slap") == 0, "the factory bank's program 2 is \"Rockabilly Slap\" (\"%s\")", text);
    vst2Dispatch (e, effSetProgram, 0, 2, NULL, 0.0f);
    check (e->getParameter (e, pDelayLeft) == 0.075f && e->getParameter (e, pFeedbackLeft) == 0.12f,
           "selecting program 2 of the bank gives its 75 ms and 12 %% feedback");
}

int main (int argc, char** argv)
{
    const char* dumpPath = NULL;
#ifdef PROBE_HAS_EDITOR
    const int editorOnly = argc == 3 && strcmp (argv[2], "--editor") == 0;
#else
    const int editorOnly = 0;
#endif
    const char* presetDir = NULL;
    if (argc == 4 && strcmp (argv[2], "--dump") == 0)
        dumpPath = argv[3];
    else if (argc == 4 && strcmp (argv[2], "--presets") == 0)
        presetDir = argv[3];
    else if (argc != 2 && ! editorOnly)
    {
        fprintf (stderr, "usage: %s PLUGIN [--dump FILE | --presets DIR | --editor]\n", argv[0]);
        return 2;
    }

    Vst2Library lib = vst2LoadLibrary (argv[1]);
    if (lib == NULL)
    {
        vst2PrintLoadError (argv[1]);
        printf ("0 passed, 1 failed\n");
        return 1;
    }

    pluginMain = (Vst2Entry)vst2Symbol (lib, "VSTPluginMain");
    Vst2Entry legacyMain = (Vst2Entry)vst2Symbol (lib, "main");
    StubProc newPlugIn = (StubProc)vst2Symbol (lib, "NewPlugIn");
    StubProc routineDescriptor = (StubProc)vst2Symbol (lib, "_PI_GetRoutineDescriptor");
    check (pluginMain && newPlugIn && routineDescriptor, "exports VSTPluginMain, NewPlugIn, _PI_GetRoutineDescriptor");
    check ((legacyMain != NULL) == exportsMain, exportsMain ? "exports main" : "does not export main");
    if (! (pluginMain && newPlugIn && routineDescriptor))
    {
        printf ("%d passed, %d failed\n", passed, failed);
        return 1;
    }
    check (newPlugIn() == 0 && routineDescriptor() == 0, "NewPlugIn and _PI_GetRoutineDescriptor return 0");

    vst2SetTempo (sampleRate, 120.0);

    vst2SetHostVersion (0);
    check (pluginMain (vst2HostCallback) == NULL && (legacyMain == NULL || legacyMain (vst2HostCallback) == NULL),
           "a host answering audioMasterVersion with 0 gets no plug-in");
    vst2SetHostVersion (2400);

    AEffect* e = vst2Open (pluginMain);
    check (e != NULL, "VSTPluginMain creates the plug-in");
    if (e == NULL)
    {
        printf ("%d passed, %d failed\n", passed, failed);
        return 1;
    }

#ifdef PROBE_HAS_EDITOR
    if (editorOnly)
    {
        checkEditor (e);
        vst2Close (e);
        stressEditor();
        printf ("%d passed, %d failed\n", passed, failed);
        return failed == 0 ? 0 : 1;
    }
#endif

    if (presetDir != NULL)
    {
        checkPresetFiles (e, presetDir);
        vst2Close (e);
        printf ("%d passed, %d failed\n", passed, failed);
        return failed == 0 ? 0 : 1;
    }

    checkIdentity (e);
    checkCanDo (e);
    checkParameters (e);
    checkPrograms (e);
    checkChunks (e);
    vst2Close (e);

    /* "main" must be the same plug-in, with the same corrections. */
    if (legacyMain != NULL)
    {
        AEffect* viaMain = vst2Open (legacyMain);
        check (viaMain != NULL && viaMain->uniqueID == CCONST ('q', 'Z', '0', '2')
                   && vst2Dispatch (viaMain, effGetVendorVersion, 0, 0, NULL, 0.0f) == 120
                   && vst2Dispatch (viaMain, effCanDo, 0, 0, (void*)"supportsViewDpiScaling", 0.0f) == 0,
               "\"main\" creates the same plug-in, answering as VSTPluginMain's does");
        vst2Close (viaMain);
    }

    checkAudio();

    if (dumpPath != NULL)
        check (dumpScene (dumpPath), "rendered the comparison scene to %s", dumpPath);

    printf ("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
