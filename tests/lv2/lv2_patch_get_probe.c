/* Asks the LV2 plug-in for its values the way hosts do when they open a parameter view: a
 * patch:Get on the control port, for every property or for one. The answer must be a patch:Set of
 * each asked property with its current value, within the room the host gives the notify port.
 *   lv2_patch_get_probe BUNDLE-DIR PLUGIN-URI */
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/urid/urid.h>

#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* Port indices follow the connect_port calls in main: 0 to 3 are audio, 4 is the atom input, 5 is
   the atom output, and 6 to 8 are the single floats. */
enum
{
    numParameters = 36,
    blockLength = 256,
    controlPort = 4,
    notifyPort = 5,
    /* The byte capacity announced to the plug-in for the notify sequence in the full-room cycles. */
    notifyRoom = 16384
};

/* Unlike a pointer table, the text is copied, because parameterUrid builds its URI in a stack
   buffer that is gone once map returns. */
static char uriText[256][160];
static int numUris;

static LV2_URID map (LV2_URID_Map_Handle handle, const char* uri)
{
    (void)handle;
    for (int i = 0; i < numUris; ++i)
        if (strcmp (uriText[i], uri) == 0)
            return (LV2_URID)(i + 1);
    snprintf (uriText[numUris], sizeof uriText[0], "%s", uri);
    return (LV2_URID)++numUris;
}

static LV2_URID_Map mapper = { NULL, map };
static LV2_Atom_Forge forge;
static const char* pluginUri;
static int passed, failed;

static void check (int ok, const char* what)
{
    printf ("%s %s\n", ok ? "ok  " : "FAIL", what);
    ok ? ++passed : ++failed;
}

/* Builds the plug-in URI followed by ":p" and the index in two digits, so index 7 gives ":p07".
   Repeated calls find the existing entry and return the same URID. */
static LV2_URID parameterUrid (int index)
{
    char uri[256];
    snprintf (uri, sizeof uri, "%s:p%02d", pluginUri, index);
    return map (NULL, uri);
}

/* The defaults of a fresh instance, by index. */
static float defaultValue (int index)
{
    /* Indices whose fresh value is 1. Indices 30 to 33 and 35 start at 0.5, and every other index
       starts at 0. */
    static const int on[] = { 0, 3, 4, 18, 19, 22, 23 };
    for (size_t i = 0; i < sizeof on / sizeof on[0]; ++i)
        if (on[i] == index)
            return 1.0f;
    return (index >= 30 && index <= 33) || index == 35 ? 0.5f : 0.0f;
}

/* Atoms are read as structs with 64-bit fields, so both buffers are aligned to 8 bytes. */
static _Alignas(8) uint8_t control[4096];
/* The 64 bytes past notifyRoom are never offered to the plug-in; runCycle fills them with a
   pattern and checks they are unchanged. */
static _Alignas(8) uint8_t notify[notifyRoom + 64];

/* The control sequence's frame stays open while messages are added. */
static LV2_Atom_Forge_Frame sequenceFrame;

/* lv2_atom_forge_set_buffer also clears the forge's frame stack. The sequence frame is therefore
   pushed anew for each cycle and never popped, so every event added after it grows the sequence's
   size in place. */
static void beginControl (void)
{
    lv2_atom_forge_set_buffer (&forge, control, sizeof control);
    lv2_atom_forge_sequence_head (&forge, &sequenceFrame, 0);
}

/* Appends a patch:Set at frame 0 carrying the parameter's URID as patch:property and a float as
   patch:value. */
static void addSet (int index, float value)
{
    LV2_Atom_Forge_Frame frame;
    lv2_atom_forge_frame_time (&forge, 0);
    lv2_atom_forge_object (&forge, &frame, 0, map (NULL, LV2_PATCH__Set));
    lv2_atom_forge_key (&forge, map (NULL, LV2_PATCH__property));
    lv2_atom_forge_urid (&forge, parameterUrid (index));
    lv2_atom_forge_key (&forge, map (NULL, LV2_PATCH__value));
    lv2_atom_forge_float (&forge, value);
    lv2_atom_forge_pop (&forge, &frame);
}

/* property 0: every property. */
static void addGet (LV2_URID property)
{
    LV2_Atom_Forge_Frame frame;
    lv2_atom_forge_frame_time (&forge, 0);
    lv2_atom_forge_object (&forge, &frame, 0, map (NULL, LV2_PATCH__Get));
    if (property != 0)
    {
        lv2_atom_forge_key (&forge, map (NULL, LV2_PATCH__property));
        lv2_atom_forge_urid (&forge, property);
    }
    lv2_atom_forge_pop (&forge, &frame);
}

/* count and value are indexed by parameter; value holds the last answer received. others counts
   events that are not a patch:Set of one of the 36 parameters with a float value. size is the
   notify sequence in bytes, header included. */
typedef struct
{
    int count[numParameters];
    float value[numParameters];
    int others;
    uint32_t size;
    int canaryIntact;
} Answer;

/* One cycle with the control sequence as built, the notify port given room bytes in all. */
static Answer runCycle (const LV2_Descriptor* descriptor, LV2_Handle instance, uint32_t room)
{
    /* The whole buffer gets the fill byte first. The sequence header's size then tells the plug-in
       how many bytes it may write, following the host convention for an output atom port. */
    memset (notify, 0xA5, sizeof notify);
    ((LV2_Atom*)notify)->size = room;
    ((LV2_Atom*)notify)->type = 0;
    descriptor->run (instance, blockLength);

    Answer answer = { { 0 }, { 0 }, 0, 0, 1 };
    /* Only bytes from room onward are checked, because anything below room is the plug-in's to
       write. */
    for (size_t i = room; i < sizeof notify; ++i)
        answer.canaryIntact &= notify[i] == 0xA5;
    const LV2_Atom_Sequence* sequence = (const LV2_Atom_Sequence*)notify;
    /* The header itself is 8 bytes, so an empty sequence reports the 8-byte header plus its body. */
    answer.size = (uint32_t)sizeof (LV2_Atom) + sequence->atom.size;
    LV2_ATOM_SEQUENCE_FOREACH (sequence, event)
    {
        const LV2_Atom_Object* object = (const LV2_Atom_Object*)&event->body;
        const LV2_Atom_URID* property = NULL;
        const LV2_Atom_Float* value = NULL;
        /* Only a patch:Set object is parsed. Anything else leaves property NULL and is counted in
           others. */
        if (event->body.type == forge.Object && object->body.otype == map (NULL, LV2_PATCH__Set))
            lv2_atom_object_get (object, map (NULL, LV2_PATCH__property), &property, map (NULL, LV2_PATCH__value),
                                 &value, 0);
        int index = -1;
        for (int i = 0; property != NULL && i < numParameters; ++i)
            if (property->body == parameterUrid (i))
                index = i;
        /* A foreign property, a missing value or a value that is not a float counts as other
           rather than as an answer. */
        if (index < 0 || value == NULL || value->atom.type != forge.Float)
        {
            ++answer.others;
            continue;
        }
        ++answer.count[index];
        answer.value[index] = value->body;
    }
    return answer;
}

static int answered (const Answer* a)
{
    int n = 0;
    for (int i = 0; i < numParameters; ++i)
        n += a->count[i];
    return n;
}

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        fprintf (stderr, "usage: lv2_patch_get_probe BUNDLE-DIR PLUGIN-URI\n");
        return 2;
    }
    pluginUri = argv[2];
    char library[4096], bundle[4096];
    snprintf (bundle, sizeof bundle, "%s/", argv[1]);
    snprintf (library, sizeof library, "%s/libQV-Delay ZT.so", argv[1]);
    void* module = dlopen (library, RTLD_NOW | RTLD_LOCAL);
    const LV2_Descriptor* (*entry) (uint32_t) =
        module != NULL ? (const LV2_Descriptor* (*)(uint32_t))dlsym (module, "lv2_descriptor") : NULL;
    const LV2_Descriptor* descriptor = entry != NULL ? entry (0) : NULL;
    if (descriptor == NULL)
    {
        printf ("FAIL no lv2_descriptor in %s (%s)\n0 passed, 1 failed\n", library, dlerror());
        return 1;
    }
    lv2_atom_forge_init (&forge, &mapper);

    /* Only maxBlockLength is offered, with no sample rate option; the rate is passed to
       instantiate instead. */
    const int32_t length = blockLength;
    LV2_Options_Option options[] = {
        { LV2_OPTIONS_INSTANCE, 0, map (NULL, LV2_BUF_SIZE__maxBlockLength), sizeof length, map (NULL, LV2_ATOM__Int),
          &length },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, NULL },
    };
    const LV2_Feature mapFeature = { LV2_URID__map, &mapper };
    const LV2_Feature bounded = { LV2_BUF_SIZE__boundedBlockLength, NULL };
    const LV2_Feature optionsFeature = { LV2_OPTIONS__options, options };
    const LV2_Feature* features[] = { &mapFeature, &bounded, &optionsFeature, NULL };
    LV2_Handle instance = descriptor->instantiate (descriptor, 48000.0, bundle, features);
    if (instance == NULL)
    {
        printf ("FAIL no instance\n0 passed, 1 failed\n");
        return 1;
    }

    static float audio[4][blockLength];
    float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;
    for (uint32_t port = 0; port < 4; ++port)
        descriptor->connect_port (instance, port, audio[port]);
    descriptor->connect_port (instance, controlPort, control);
    descriptor->connect_port (instance, notifyPort, notify);
    descriptor->connect_port (instance, 6, &latency);
    descriptor->connect_port (instance, 7, &freeWheeling);
    descriptor->connect_port (instance, 8, &enabled);
    descriptor->activate (instance);

    /* The host sets two values; the plug-in has nothing to answer. */
    beginControl();
    /* Both values differ from their defaults, 0.5 and 1, so the following get-all can tell that
       the set values were kept. */
    addSet (30, 0.25f);
    addSet (0, 0.0f);
    Answer a = runCycle (descriptor, instance, notifyRoom);
    check (answered (&a) == 0 && a.others == 0, "values set by the host are not sent back");

    beginControl();
    addGet (0);
    a = runCycle (descriptor, instance, notifyRoom);
    int each = 1, values = 1;
    for (int i = 0; i < numParameters; ++i)
    {
        /* Parameters 30 and 0 must report what the host set in the first cycle; every other
           parameter must report its default. */
        const float expected = i == 30 ? 0.25f : i == 0 ? 0.0f : defaultValue (i);
        each &= a.count[i] == 1;
        values &= a.value[i] == expected;
        if (a.count[i] != 1 || a.value[i] != expected)
            printf ("     p%02d: %d answers, %g (expected %g)\n", i, a.count[i], a.value[i], expected);
    }
    check (each && a.others == 0, "a patch:Get of every property is answered once for each of the 36");
    check (values, "with the current values, those the host set among them");

    beginControl();
    /* After the get-all, parameter 30 must still hold 0.25 and must come back as the only answer. */
    addGet (parameterUrid (30));
    a = runCycle (descriptor, instance, notifyRoom);
    check (answered (&a) == 1 && a.count[30] == 1 && a.value[30] == 0.25f,
           "a patch:Get of one property answers it alone");

    beginControl();
    /* The map registers this URI, but it matches none of the parameter URIDs. */
    addGet (map (NULL, "urn:example:not-ours"));
    a = runCycle (descriptor, instance, notifyRoom);
    check (answered (&a) == 0 && a.others == 0, "a patch:Get of a property not ours is not answered");

    beginControl();
    /* An empty control sequence: the cycle after a get must not repeat its answers. */
    a = runCycle (descriptor, instance, notifyRoom);
    check (answered (&a) == 0 && a.others == 0, "no patch:Get, no answer");

    /* Room for the sequence and five answers only. */
    const uint32_t small = (uint32_t)sizeof (LV2_Atom_Sequence) + 5 * 72 + 40;
    /* small leaves room for exactly five answers, so the sixth must be dropped rather than written
       partly or past the room. */
    beginControl();
    addGet (0);
    a = runCycle (descriptor, instance, small);
    /* a.size being at most small shows that the sequence header stays within the room, and an
       intact fill pattern shows that nothing was written beyond it. */
    check (answered (&a) == 5 && a.size <= small && a.canaryIntact,
           "answers stop where the host's notify buffer ends, and nothing is written past it");

    descriptor->deactivate (instance);
    descriptor->cleanup (instance);
    printf ("%d passed, %d failed\n", passed, failed);
    return failed != 0;
}
