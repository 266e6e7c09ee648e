// Control for investigations/ardour/crash-rate.sh (docs/ardour.md): a VST 2.4 stereo
// pass-through in plain C on fst's headers, with no framework, no thread, no parameter and no
// state, to tell what any plug-in on the track does to Ardour from what a JUCE one does.
//   mkdir -p build/bare-c/VST && gcc -O2 -shared -fPIC -fvisibility=hidden -Wno-cpp
//       -I/usr/include/pluginterfaces -o "build/bare-c/VST/libQV-Delay ZT.so"
//       investigations/ardour/bare-c.c
#include <fst/aeffectx.h>
#include <stdlib.h>
#include <string.h>

static t_fstPtrInt dispatch (AEffect* effect, int opcode, int index, t_fstPtrInt value, void* const ptr, float opt)
{
    (void)index;
    (void)value;
    (void)opt;
    switch (opcode)
    {
        case effClose:
            free (effect);
            return 1;
        case effGetEffectName:
        case effGetProductString:
            strcpy ((char*)ptr, "Bare C");
            return 1;
        case effGetVendorString:
            strcpy ((char*)ptr, "Test");
            return 1;
        case effGetVstVersion:
            return 2400;
        case effGetPlugCategory:
            return kPlugCategEffect;
        default:
            return 0;
    }
}

static void passThrough (AEffect* effect, float** in, float** out, int frames)
{
    (void)effect;
    for (int c = 0; c < 2; ++c)
        if (in[c] != out[c])
            memmove (out[c], in[c], (size_t)frames * sizeof (float));
}

static void setParameter (AEffect* effect, int index, float value)
{
    (void)effect;
    (void)index;
    (void)value;
}

static float getParameter (AEffect* effect, int index)
{
    (void)effect;
    (void)index;
    return 0.0f;
}

__attribute__ ((visibility ("default"))) AEffect* VSTPluginMain (audioMasterCallback host)
{
    (void)host;
    AEffect* effect = calloc (1, sizeof (AEffect));
    if (effect == NULL)
        return NULL;
    effect->magic = kEffectMagic;
    effect->dispatcher = dispatch;
    effect->process = passThrough;
    effect->processReplacing = passThrough;
    effect->setParameter = setParameter;
    effect->getParameter = getParameter;
    effect->numPrograms = 1;
    effect->numInputs = 2;
    effect->numOutputs = 2;
    effect->flags = effFlagsCanReplacing;
    effect->uniqueID = 0x42617243; // "BarC"
    effect->version = 1;
    return effect;
}
