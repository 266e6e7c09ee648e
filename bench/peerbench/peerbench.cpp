// peerbench: hosts one LV2 plug-in (through lilv) on a fixed stereo signal and reports the CPU
// time per stereo frame, the resident memory the instance adds and the time it takes to come up.
// Under callgrind only run() is collected, so the instruction total covers the plug-in alone.
//
//   peerbench [-n FRAMES] [-b BLOCK] [-r REPETITIONS] [-w WARM_UP_FRAMES]
//             [-c SYMBOL VALUE]... [-p PARAMETER VALUE]... [--probe] URI
//
// -c sets a control port; -p sets a patch property (named by its rdfs:label or its URI) with a
// patch:Set message in the first block, which is how JUCE's LV2 plug-ins take their parameters.
// --probe sends an impulse after a second of silence and prints the echo peaks of each output,
// to check that the settings give the intended delay and feedback. Otherwise it prints key=value
// lines: ns_per_frame (one figure per repetition), instantiate_ms (instantiation and activation),
// and the resident memory in KiB of the library, of the instance after activation and of the
// instance after the warm-up audio.
//
// Build: g++ -O2 -std=c++17 peerbench.cpp -o peerbench $(pkg-config --cflags --libs lilv-0) -ldl

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/patch/patch.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>
#include <valgrind/callgrind.h>

#include <dlfcn.h>
#include <unistd.h>
#include <xmmintrin.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr float sampleRate = 48000.0f;

// Larger than the rsz:minimumSize any of the measured plug-ins asks for.
constexpr uint32_t atomCapacity = 1 << 16;

struct Arguments
{
    uint32_t frames = 480000;
    uint32_t block = 256;
    uint32_t repetitions = 5;
    // 30 s of audio: enough for every measured plug-in to have written its whole delay memory,
    // so that timing sees the steady state rather than first-touch page faults.
    uint32_t warmUp = 30 * 48000;
    bool probe = false;
    std::vector<std::pair<std::string, float>> controls;
    std::vector<std::pair<std::string, float>> properties;
    std::string uri;
};

bool parseArguments (int argc, char** argv, Arguments& a)
{
    const auto count = [] (const char* text, uint32_t& out)
    {
        out = static_cast<uint32_t> (std::strtoul (text, nullptr, 10));
        return out > 0;
    };
    for (int i = 1; i < argc; ++i)
    {
        const std::string s = argv[i];
        const bool hasValue = i + 1 < argc, hasPair = i + 2 < argc;
        if (s == "-n" && hasValue)
        {
            if (! count (argv[++i], a.frames))
                return false;
        }
        else if (s == "-b" && hasValue)
        {
            if (! count (argv[++i], a.block))
                return false;
        }
        else if (s == "-r" && hasValue)
        {
            if (! count (argv[++i], a.repetitions))
                return false;
        }
        else if (s == "-w" && hasValue)
            a.warmUp = static_cast<uint32_t> (std::strtoul (argv[++i], nullptr, 10));
        else if ((s == "-c" || s == "-p") && hasPair)
        {
            auto& list = s == "-c" ? a.controls : a.properties;
            list.emplace_back (argv[i + 1], std::strtof (argv[i + 2], nullptr));
            i += 2;
        }
        else if (s == "--probe")
            a.probe = true;
        else if (s[0] != '-' && a.uri.empty())
            a.uri = s;
        else
            return false;
    }
    return ! a.uri.empty();
}

class UridMap
{
public:
    LV2_URID map (const char* uri)
    {
        const auto found = std::find (uris.begin(), uris.end(), uri);
        if (found != uris.end())
            return static_cast<LV2_URID> (found - uris.begin() + 1);
        uris.emplace_back (uri);
        return static_cast<LV2_URID> (uris.size());
    }

    const char* unmap (LV2_URID urid) const
    {
        return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
    }

    LV2_URID_Map mapFeature { this, mapThrough };
    LV2_URID_Unmap unmapFeature { this, unmapThrough };

private:
    static LV2_URID mapThrough (LV2_URID_Map_Handle h, const char* uri) { return static_cast<UridMap*> (h)->map (uri); }
    static const char* unmapThrough (LV2_URID_Unmap_Handle h, LV2_URID urid)
    {
        return static_cast<UridMap*> (h)->unmap (urid);
    }

    std::vector<std::string> uris;
};

// An offline host can do the plug-in's background work at once, inside the call that asks for it.
struct SynchronousWorker
{
    LilvInstance* instance = nullptr;
    const LV2_Worker_Interface* interface = nullptr;

    static LV2_Worker_Status respond (LV2_Worker_Respond_Handle h, uint32_t size, const void* data)
    {
        auto* w = static_cast<SynchronousWorker*> (h);
        if (w->interface == nullptr || w->interface->work_response == nullptr)
            return LV2_WORKER_SUCCESS;
        return w->interface->work_response (lilv_instance_get_handle (w->instance), size, data);
    }

    static LV2_Worker_Status schedule (LV2_Worker_Schedule_Handle h, uint32_t size, const void* data)
    {
        auto* w = static_cast<SynchronousWorker*> (h);
        if (w->interface == nullptr || w->interface->work == nullptr)
            return LV2_WORKER_ERR_UNKNOWN;
        return w->interface->work (lilv_instance_get_handle (w->instance), respond, w, size, data);
    }
};

// Resident set size of this process, from /proc/self/statm.
long residentKb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose (f);
    }
    return resident * (sysconf (_SC_PAGESIZE) / 1024);
}

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + 1e-9 * static_cast<double> (t.tv_nsec);
}

struct Port
{
    enum Type
    {
        control,
        audio,
        atom,
        cv,
        other
    };
    Type type = other;
    bool input = false;
    float value = 0.0f;
    uint32_t channel = 0;
};

// The property URID of a writable parameter named by its label or its URI; 0 when there is none.
LV2_URID findProperty (LilvWorld* world, const LilvPlugin* plugin, const std::string& name, UridMap& urids)
{
    LilvNode* writable = lilv_new_uri (world, LV2_PATCH__writable);
    LilvNode* label = lilv_new_uri (world, LILV_NS_RDFS "label");
    LilvNodes* properties = lilv_world_find_nodes (world, lilv_plugin_get_uri (plugin), writable, nullptr);
    LV2_URID found = 0;
    LILV_FOREACH (nodes, i, properties)
    {
        const LilvNode* property = lilv_nodes_get (properties, i);
        LilvNode* text = lilv_world_get (world, property, label, nullptr);
        if (name == lilv_node_as_uri (property) || (text != nullptr && name == lilv_node_as_string (text)))
            found = urids.map (lilv_node_as_uri (property));
        lilv_node_free (text);
    }
    lilv_nodes_free (properties);
    lilv_node_free (label);
    lilv_node_free (writable);
    return found;
}

// Prints up to six local maxima of |x| (over +-5 ms, above -60 dB) as milliseconds:amplitude.
void printEchoPeaks (const std::vector<std::vector<float>>& outputs)
{
    const int window = static_cast<int> (sampleRate / 200);
    for (size_t c = 0; c < outputs.size(); ++c)
    {
        const auto& out = outputs[c];
        const int n = static_cast<int> (out.size());
        std::printf ("out%zu peaks (ms:amp):", c);
        int shown = 0;
        for (int i = 0; i < n && shown < 6; ++i)
        {
            const float v = std::fabs (out[i]);
            if (v < 1e-3f)
                continue;
            bool isMax = true;
            for (int k = std::max (0, i - window); k <= std::min (n - 1, i + window) && isMax; ++k)
                isMax = k == i || std::fabs (out[k]) <= v;
            if (isMax)
            {
                std::printf (" %.1f:%.3f", 1000.0 * i / sampleRate, out[i]);
                ++shown;
                i += window;
            }
        }
        std::printf ("\n");
    }
}
} // namespace

int main (int argc, char** argv)
{
    Arguments args;
    if (! parseArguments (argc, argv, args))
    {
        std::fprintf (stderr,
                      "usage: %s [-n FRAMES] [-b BLOCK] [-r REPETITIONS] [-w WARM_UP_FRAMES]\n"
                      "       [-c SYMBOL VALUE]... [-p PARAMETER VALUE]... [--probe] URI\n",
                      argv[0]);
        return 2;
    }
    _mm_setcsr (_mm_getcsr() | 0x8040); // FTZ and DAZ, as hosts run their plug-ins

    LilvWorld* world = lilv_world_new();
    lilv_world_load_all (world);
    LilvNode* uri = lilv_new_uri (world, args.uri.c_str());
    const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
    if (plugin == nullptr)
    {
        std::fprintf (stderr, "plug-in not found: %s\n", args.uri.c_str());
        return 3;
    }

    UridMap urids;
    const int32_t minBlock = 1, maxBlock = static_cast<int32_t> (args.block);
    const LV2_URID floatType = urids.map (LV2_ATOM__Float), intType = urids.map (LV2_ATOM__Int);
    const LV2_Options_Option options[] = {
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_PARAMETERS__sampleRate), sizeof (float), floatType, &sampleRate },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &minBlock },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__nominalBlockLength), sizeof (int32_t), intType, &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    SynchronousWorker worker;
    LV2_Worker_Schedule schedule { &worker, SynchronousWorker::schedule };
    LV2_State_Map_Path mapPath { nullptr, [] (LV2_State_Map_Path_Handle, const char* p) { return strdup (p); },
                                 [] (LV2_State_Map_Path_Handle, const char* p) { return strdup (p); } };
    // Some plug-ins ask for an inline display; it is never drawn here.
    struct InlineDisplay
    {
        void* handle;
        void (*queueDraw) (void*);
    } inlineDisplay { nullptr, [] (void*) {} };
    const LV2_Feature mapF { LV2_URID__map, &urids.mapFeature }, unmapF { LV2_URID__unmap, &urids.unmapFeature },
        optionsF { LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options) },
        boundedF { LV2_BUF_SIZE__boundedBlockLength, nullptr }, realtimeF { LV2_CORE__hardRTCapable, nullptr },
        workerF { LV2_WORKER__schedule, &schedule }, mapPathF { LV2_STATE__mapPath, &mapPath },
        inlineDisplayF { "http://harrisonconsoles.com/lv2/inlinedisplay#queue_draw", &inlineDisplay };
    const LV2_Feature* features[] = { &mapF,    &unmapF,   &optionsF,       &boundedF, &realtimeF,
                                      &workerF, &mapPathF, &inlineDisplayF, nullptr };

    // Ports, settings and the host's own buffers come first, so that the memory measured
    // around instantiation is the plug-in's alone.
    const uint32_t numPorts = lilv_plugin_get_num_ports (plugin);
    std::vector<float> minimum (numPorts), maximum (numPorts), defaults (numPorts);
    lilv_plugin_get_port_ranges_float (plugin, minimum.data(), maximum.data(), defaults.data());
    LilvNode* controlClass = lilv_new_uri (world, LV2_CORE__ControlPort);
    LilvNode* audioClass = lilv_new_uri (world, LV2_CORE__AudioPort);
    LilvNode* inputClass = lilv_new_uri (world, LV2_CORE__InputPort);
    LilvNode* atomClass = lilv_new_uri (world, LV2_ATOM__AtomPort);
    LilvNode* cvClass = lilv_new_uri (world, LV2_CORE__CVPort);
    std::vector<Port> ports (numPorts);
    uint32_t numInputs = 0, numOutputs = 0;
    for (uint32_t i = 0; i < numPorts; ++i)
    {
        const LilvPort* p = lilv_plugin_get_port_by_index (plugin, i);
        Port& port = ports[i];
        port.input = lilv_port_is_a (plugin, p, inputClass);
        port.type = lilv_port_is_a (plugin, p, controlClass) ? Port::control
            : lilv_port_is_a (plugin, p, audioClass)         ? Port::audio
            : lilv_port_is_a (plugin, p, atomClass)          ? Port::atom
            : lilv_port_is_a (plugin, p, cvClass)            ? Port::cv
                                                             : Port::other;
        port.value = ! std::isnan (defaults[i]) ? defaults[i] : ! std::isnan (minimum[i]) ? minimum[i] : 0.0f;
        if (port.type == Port::audio)
            port.channel = port.input ? numInputs++ : numOutputs++;
    }
    for (const auto& [symbol, value] : args.controls)
    {
        LilvNode* name = lilv_new_string (world, symbol.c_str());
        const LilvPort* p = lilv_plugin_get_port_by_symbol (plugin, name);
        lilv_node_free (name);
        if (p == nullptr)
        {
            std::fprintf (stderr, "no control port %s\n", symbol.c_str());
            return 4;
        }
        ports[lilv_port_get_index (plugin, p)].value = value;
    }
    std::vector<std::pair<LV2_URID, float>> propertyValues;
    for (const auto& [name, value] : args.properties)
    {
        const LV2_URID property = findProperty (world, plugin, name, urids);
        if (property == 0)
        {
            std::fprintf (stderr, "no writable parameter %s\n", name.c_str());
            return 4;
        }
        propertyValues.emplace_back (property, value);
    }

    std::vector<std::vector<float>> inputs (std::max (numInputs, 1u), std::vector<float> (args.block)),
        outputs (std::max (numOutputs, 1u), std::vector<float> (args.block)), cv (1, std::vector<float> (args.block));
    std::vector<uint64_t> atomInMemory (atomCapacity / 8), atomOutMemory (atomCapacity / 8);
    auto* atomIn = reinterpret_cast<LV2_Atom_Sequence*> (atomInMemory.data());
    auto* atomOut = reinterpret_cast<LV2_Atom_Sequence*> (atomOutMemory.data());
    const LV2_URID sequenceType = urids.map (LV2_ATOM__Sequence), chunkType = urids.map (LV2_ATOM__Chunk);
    const LV2_URID patchSet = urids.map (LV2_PATCH__Set), patchProperty = urids.map (LV2_PATCH__property),
                   patchValue = urids.map (LV2_PATCH__value);

    // One second of white noise at 0.25, independent per channel, played in a loop.
    const uint32_t loop = static_cast<uint32_t> (sampleRate);
    std::vector<std::vector<float>> source (inputs.size(), std::vector<float> (loop));
    uint32_t seed = 12345;
    for (auto& channel : source)
        for (auto& x : channel)
        {
            seed = seed * 1664525u + 1013904223u;
            x = 0.25f * (static_cast<float> (seed >> 8) * (2.0f / 16777216.0f) - 1.0f);
        }
    std::vector<std::vector<float>> probeOutputs;
    const uint32_t probeFrames = 2 * loop;
    if (args.probe)
        probeOutputs.assign (outputs.size(), std::vector<float> (probeFrames));

    const long residentBeforeLibrary = residentKb();
    // The library is loaded on its own first, so that its code and static data are not counted
    // as the instance's.
    {
        char* path = lilv_file_uri_parse (lilv_node_as_uri (lilv_plugin_get_library_uri (plugin)), nullptr);
        if (dlopen (path, RTLD_NOW | RTLD_LOCAL) == nullptr)
            std::fprintf (stderr, "dlopen: %s\n", dlerror());
        lilv_free (path);
    }
    const long residentWithLibrary = residentKb();

    const auto instantiateStart = std::chrono::steady_clock::now();
    LilvInstance* instance = lilv_plugin_instantiate (plugin, sampleRate, features);
    if (instance == nullptr)
    {
        std::fprintf (stderr, "instantiation failed\n");
        return 5;
    }
    worker.instance = instance;
    worker.interface =
        static_cast<const LV2_Worker_Interface*> (lilv_instance_get_extension_data (instance, LV2_WORKER__interface));
    for (uint32_t i = 0; i < numPorts; ++i)
    {
        Port& port = ports[i];
        void* buffer = nullptr;
        switch (port.type)
        {
            case Port::control:
                buffer = &port.value;
                break;
            case Port::audio:
                buffer = port.input ? inputs[port.channel].data() : outputs[port.channel].data();
                break;
            case Port::atom:
                buffer = port.input ? static_cast<void*> (atomIn) : static_cast<void*> (atomOut);
                break;
            case Port::cv:
                buffer = cv[0].data();
                break;
            case Port::other:
                break;
        }
        lilv_instance_connect_port (instance, i, buffer);
    }
    lilv_instance_activate (instance);
    const double instantiateMs =
        std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - instantiateStart).count();
    const long residentConstructed = residentKb();

    // The settings go in the first block's input sequence; every later block gets an empty one.
    LV2_Atom_Forge forge;
    lv2_atom_forge_init (&forge, &urids.mapFeature);
    lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (atomIn), atomCapacity);
    LV2_Atom_Forge_Frame sequenceFrame;
    lv2_atom_forge_sequence_head (&forge, &sequenceFrame, 0);
    for (const auto& [property, value] : propertyValues)
    {
        LV2_Atom_Forge_Frame objectFrame;
        lv2_atom_forge_frame_time (&forge, 0);
        lv2_atom_forge_object (&forge, &objectFrame, 0, patchSet);
        lv2_atom_forge_key (&forge, patchProperty);
        lv2_atom_forge_urid (&forge, property);
        lv2_atom_forge_key (&forge, patchValue);
        lv2_atom_forge_float (&forge, value);
        lv2_atom_forge_pop (&forge, &objectFrame);
    }
    lv2_atom_forge_pop (&forge, &sequenceFrame);
    bool settingsPending = true;

    enum class Signal
    {
        noise,
        silence,
        impulse // 1 in the block's first frame, then silence
    };
    uint64_t position = 0;
    const auto runBlock = [&] (uint32_t n, Signal signal, bool collect)
    {
        for (size_t c = 0; c < inputs.size(); ++c)
            for (uint32_t k = 0; k < n; ++k)
                inputs[c][k] = signal == Signal::noise    ? source[c][(position + k) % loop]
                    : signal == Signal::impulse && k == 0 ? 1.0f
                                                          : 0.0f;
        position += n;
        if (! settingsPending)
        {
            atomIn->atom.size = sizeof (LV2_Atom_Sequence_Body);
            atomIn->atom.type = sequenceType;
        }
        settingsPending = false;
        atomOut->atom.size = atomCapacity - sizeof (LV2_Atom);
        atomOut->atom.type = chunkType;
        if (collect)
            CALLGRIND_TOGGLE_COLLECT;
        lilv_instance_run (instance, n);
        if (collect)
            CALLGRIND_TOGGLE_COLLECT;
    };
    const auto runFrames = [&] (uint64_t frames, bool collect)
    {
        for (uint64_t done = 0; done < frames; done += args.block)
            runBlock (static_cast<uint32_t> (std::min<uint64_t> (args.block, frames - done)), Signal::noise, collect);
    };

    if (args.probe)
    {
        // A second of silence lets parameter smoothing settle before the impulse.
        for (uint32_t done = 0; done < loop; done += args.block)
            runBlock (args.block, Signal::silence, false);
        for (uint32_t done = 0; done + args.block <= probeFrames; done += args.block)
        {
            runBlock (args.block, done == 0 ? Signal::impulse : Signal::silence, false);
            for (size_t c = 0; c < outputs.size(); ++c)
                std::copy (outputs[c].begin(), outputs[c].end(), probeOutputs[c].begin() + done);
        }
        printEchoPeaks (probeOutputs);
    }
    else
    {
        runFrames (args.warmUp, false);
        const long residentAfterAudio = residentKb();
        std::vector<double> nsPerFrame;
        for (uint32_t r = 0; r < args.repetitions; ++r)
        {
            const double start = threadCpuSeconds();
            runFrames (args.frames, true);
            nsPerFrame.push_back ((threadCpuSeconds() - start) * 1e9 / args.frames);
        }
        std::printf ("uri=%s\nblock=%u\nframes=%u\nwarm_up_frames=%u\n", args.uri.c_str(), args.block, args.frames,
                     args.warmUp);
        std::printf ("ns_per_frame=");
        for (const double ns : nsPerFrame)
            std::printf (" %.3f", ns);
        std::printf ("\ninstantiate_ms=%.3f\n", instantiateMs);
        std::printf ("library_kb=%ld\ninstance_kb=%ld\ninstance_after_audio_kb=%ld\n",
                     residentWithLibrary - residentBeforeLibrary, residentConstructed - residentWithLibrary,
                     residentAfterAudio - residentWithLibrary);
    }

    lilv_instance_deactivate (instance);
    lilv_instance_free (instance);
    for (LilvNode* n : { uri, controlClass, audioClass, inputClass, atomClass, cvClass })
        lilv_node_free (n);
    lilv_world_free (world);
    return 0;
}
