/* Instantiates the LV2 plug-in the way hosts do, with the block-length options in every integer
 * form hosts send them: atom:Int or atom:Long, in 4 or 8 bytes (Audacity 3.2 sends an 8-byte
 * atom:Int). Each form must give an instance; no block length at all must give none, cleanly.
 *   lv2_options_probe BUNDLE-DIR */
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/urid/urid.h>

#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* URID n is stored at uris[n - 1], so ids start at 1 and 0 can serve as the empty key that ends an
   option list. Only the pointer is kept, so each string must outlive the table; every caller
   passes a constant. */
static const char* uris[64];
static int numUris;

/* Looks up the URI by a linear scan with strcmp and returns the id it already has, otherwise
   appends it. A key therefore maps to the same URID on every case of the loop in main. */
static LV2_URID map (LV2_URID_Map_Handle handle, const char* uri)
{
    (void)handle;
    for (int i = 0; i < numUris; ++i)
        if (strcmp (uris[i], uri) == 0)
            return (LV2_URID)(i + 1);
    uris[numUris] = uri;
    return (LV2_URID)++numUris;
}

/* How a block-length option is encoded; `none` means the option is left out of the list. */
enum
{
    none,
    int4,
    int8,
    long4,
    long8,
    /* The first 32-bit word is 512 and the second is -1, so a reader that takes all 8 bytes as one
       integer does not get 512. */
    int8Narrow /* a 4-byte value in an 8-byte slot, the upper half not cleared */
};

/* maxForm encodes maxBlockLength; otherForms encodes minBlockLength and nominalBlockLength
   together; expectInstance is 1 when instantiate must return an instance. */
typedef struct
{
    const char* what;
    int maxForm, otherForms, expectInstance;
} Case;

/* Fills one option in the instance context with the value 512. The type is Long for the long forms
   and Int otherwise; the size is 4 for int4 and long4 and 8 otherwise. storage must hold 8 bytes
   and live until instantiate returns, since value points into it. */
static void setLength (LV2_Options_Option* option, const char* key, int form, void* storage)
{
    const int64_t length = 512;
    option->context = LV2_OPTIONS_INSTANCE;
    option->subject = 0;
    option->key = map (NULL, key);
    option->type = map (NULL, form == long4 || form == long8 ? LV2_ATOM__Long : LV2_ATOM__Int);
    option->size = form == int4 || form == long4 ? 4 : 8;
    option->value = storage;
    if (form == int8Narrow)
    {
        const int32_t narrow[2] = { 512, -1 };
        memcpy (storage, narrow, sizeof narrow);
    }
    else if (option->size == 4)
    {
        /* A 4-byte slot gets a 32-bit copy, so the first four bytes hold exactly 512 rather than
           half of the 64-bit value. */
        const int32_t narrow = (int32_t)length;
        memcpy (storage, &narrow, sizeof narrow);
    }
    else
        memcpy (storage, &length, sizeof length);
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf (stderr, "usage: lv2_options_probe BUNDLE-DIR\n");
        return 2;
    }
    char library[4096], bundle[4096];
    snprintf (bundle, sizeof bundle, "%s/", argv[1]);
    snprintf (library, sizeof library, "%s/libQV-Delay ZT.so", argv[1]);
    void* module = dlopen (library, RTLD_NOW | RTLD_LOCAL);
    const LV2_Descriptor* (*entry) (uint32_t) =
        module != NULL ? (const LV2_Descriptor* (*) (uint32_t))dlsym (module, "lv2_descriptor") : NULL;
    const LV2_Descriptor* descriptor = entry != NULL ? entry (0) : NULL;
    if (descriptor == NULL)
    {
        printf ("FAIL no lv2_descriptor in %s (%s)\n0 passed, 1 failed\n", library, dlerror());
        return 1;
    }

    /* The last case leaves out maxBlockLength altogether: the plug-in must then return no
       instance. */
    static const Case cases[] = {
        { "maximum as a 4-byte atom:Int", int4, none, 1 },
        { "maximum as an 8-byte atom:Int", int8, none, 1 },
        { "maximum as an 8-byte atom:Int holding 4 bytes", int8Narrow, none, 1 },
        { "maximum as an 8-byte atom:Long", long8, none, 1 },
        { "maximum as a 4-byte atom:Long", long4, none, 1 },
        { "minimum, maximum and nominal as 8-byte atom:Int", int8, int8, 1 },
        { "no maximum, only minimum and nominal: refused", none, int8, 0 },
    };
    int passed = 0, failed = 0;
    for (size_t c = 0; c < sizeof cases / sizeof cases[0]; ++c)
    {
        /* Holds one 8-byte slot per block-length option, and a case has at most three of them. */
        int64_t storage[3] = { 0 };
        const float rate = 48000.0f;
        /* With all three block-length options, they take indices 0 to 2, the sample rate takes 3
           and the terminator takes 4, which fills the five entries. */
        LV2_Options_Option options[5];
        int n = 0;
        if (cases[c].maxForm != none)
            setLength (&options[n], LV2_BUF_SIZE__maxBlockLength, cases[c].maxForm, &storage[n]), ++n;
        if (cases[c].otherForms != none)
        {
            setLength (&options[n], LV2_BUF_SIZE__minBlockLength, cases[c].otherForms, &storage[n]), ++n;
            setLength (&options[n], LV2_BUF_SIZE__nominalBlockLength, cases[c].otherForms, &storage[n]), ++n;
        }
        /* n now counts the block-length options written; the sample rate goes right after them.
           For the last case, min and nominal take 0 and 1, the rate takes 2 and the terminator
           takes 3. */
        options[n] = (LV2_Options_Option){ LV2_OPTIONS_INSTANCE, 0, map (NULL, LV2_PARAMETERS__sampleRate),
                                           sizeof rate, map (NULL, LV2_ATOM__Float), &rate };
        /* The all-zero entry, with key 0, ends the list; map never returns 0. */
        options[++n] = (LV2_Options_Option){ LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, NULL };

        LV2_URID_Map mapper = { NULL, map };
        const LV2_Feature mapFeature = { LV2_URID__map, &mapper };
        const LV2_Feature bounded = { LV2_BUF_SIZE__boundedBlockLength, NULL };
        const LV2_Feature optionsFeature = { LV2_OPTIONS__options, options };
        const LV2_Feature* features[] = { &mapFeature, &bounded, &optionsFeature, NULL };

        LV2_Handle instance = descriptor->instantiate (descriptor, 48000.0, bundle, features);
        /* A case passes when whether an instance came back matches expectInstance, so a refusal
           counts as a pass in the last case. */
        const int ok = (instance != NULL) == cases[c].expectInstance;
        printf ("%s %s: %s\n", ok ? "ok  " : "FAIL", cases[c].what, instance != NULL ? "instantiated" : "no instance");
        ok ? ++passed : ++failed;
        if (instance != NULL)
            descriptor->cleanup (instance);
    }
    printf ("%d passed, %d failed\n", passed, failed);
    return failed != 0;
}
