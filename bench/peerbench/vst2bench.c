/* vst2bench: hosts a VST 2.4 plug-in (through tests/vst2/vst2host.h, the probe's host) on the
 * harness's signal and measures it the way peerbench measures an LV2 plug-in.
 *
 *   vst2bench [-n FRAMES] [-b BLOCK] [-r REPETITIONS] [-w WARM_UP_FRAMES] [--probe] [--skip-run]
 *             [-p INDEX VALUE]... PLUGIN
 *
 * -p sets a parameter by its index before the first block, as a host restoring a project does
 * (VST 2.4 names are cut to 15 characters, too short to tell ours apart). The play head gives
 * 120 BPM in 4/4.
 *
 * Build: gcc -O2 -I/usr/include/pluginterfaces -I../../tests/vst2 vst2bench.c harness.c -o vst2bench -ldl -lm
 */

#include "harness.h"
#include "vst2host.h"

#include <stdlib.h>

enum
{
    maxSettings = 64
};

typedef struct
{
    const char* path;
    const HarnessOptions* options;
    int numSettings;
    int indices[maxSettings];
    float values[maxSettings];
    Vst2Library library;
    AEffect* effect;
    float** inputs;
    float** outputs;
} Vst2Bench;

static int load (void* context)
{
    Vst2Bench* b = context;
    b->library = vst2LoadLibrary (b->path);
    if (b->library == NULL)
        vst2PrintLoadError (b->path);
    return b->library != NULL;
}

static int start (void* context, const HarnessBuffers* buffers)
{
    Vst2Bench* b = context;
    const Vst2Entry entry = (Vst2Entry)vst2Symbol (b->library, "VSTPluginMain");
    vst2SetTempo (harnessSampleRate, 120.0);
    b->effect = entry != NULL ? vst2OpenRunning (entry, (float)harnessSampleRate, (int)b->options->block) : NULL;
    if (b->effect == NULL || b->effect->numInputs != 2 || b->effect->numOutputs != 2)
    {
        fprintf (stderr, "no stereo VST 2.4 instance from %s\n", b->path);
        return 0;
    }
    for (int i = 0; i < b->numSettings; ++i)
        if (b->indices[i] < 0 || b->indices[i] >= b->effect->numParams)
        {
            fprintf (stderr, "no parameter %d\n", b->indices[i]);
            return 0;
        }
        else
            b->effect->setParameter (b->effect, b->indices[i], b->values[i]);
    b->inputs = buffers->inputs;
    b->outputs = buffers->outputs;
    return 1;
}

static void process (void* context, uint32_t n)
{
    Vst2Bench* b = context;
    b->effect->processReplacing (b->effect, b->inputs, b->outputs, (VstInt32)n);
}

static void stop (void* context)
{
    Vst2Bench* b = context;
    vst2Dispatch (b->effect, effMainsChanged, 0, 0, NULL, 0.0f);
    vst2Close (b->effect);
}

static int parseArguments (int argc, char** argv, HarnessOptions* options, Vst2Bench* b)
{
    harnessDefaults (options);
    for (int i = 1; i < argc;)
    {
        const int shared = harnessParseOption (options, argc, argv, &i);
        if (shared < 0)
            return 0;
        if (shared > 0)
            continue;
        if (strcmp (argv[i], "-p") == 0 && i + 2 < argc && b->numSettings < maxSettings)
        {
            b->indices[b->numSettings] = atoi (argv[i + 1]);
            b->values[b->numSettings++] = strtof (argv[i + 2], NULL);
            i += 3;
        }
        else if (argv[i][0] != '-' && b->path == NULL)
            b->path = argv[i++];
        else
            return 0;
    }
    return b->path != NULL;
}

int main (int argc, char** argv)
{
    HarnessOptions options;
    Vst2Bench bench = { 0 };
    bench.options = &options;
    if (! parseArguments (argc, argv, &options, &bench))
    {
        fprintf (stderr, "usage: %s %s\n       [-p INDEX VALUE]... PLUGIN\n", argv[0], harnessUsage);
        return 2;
    }
    const HarnessPlugin plugin = { &bench, load, start, NULL, process, stop };
    return harnessRun (&options, 2, 2, &plugin);
}
