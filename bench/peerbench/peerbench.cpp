// peerbench: hosts an LV2 plug-in (through lilv) on the harness's signal and measures it the way
// harness.h describes, the same way vst2bench measures a VST 2.4 plug-in.
//
//   peerbench [-n FRAMES] [-b BLOCK] [-r REPETITIONS] [-w WARM_UP_FRAMES] [--probe] [--skip-run]
//             [-i INSTANCES] [-c SYMBOL VALUE]... [-p PARAMETER VALUE]... URI
//
// -i runs that many instances side by side, each on audio channels of its own, so that two
// instances of a mono plug-in make a stereo one. -c sets a control port of every instance; -p
// sets a patch property (named by its rdfs:label or its URI) with a patch:Set message in the
// first block, which is how JUCE's LV2 plug-ins take their parameters.
//
// Build: gcc -O2 -c harness.c && g++ -O2 -std=c++17 peerbench.cpp harness.o -o peerbench
//        $(pkg-config --cflags --libs lilv-0) -ldl

extern "C"
{
#include "harness.h"
}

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

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Passed to lilv_plugin_instantiate and, by address, as the sampleRate option. The options
// therefore point at storage that outlives every instance.
constexpr float sampleRate = harnessSampleRate;

// Larger than the rsz:minimumSize any of the measured plug-ins asks for.
constexpr uint32_t atomCapacity = 1 << 16;

// Command-line settings. Controls are keyed by port symbol. Properties are keyed by label or URI
// and resolved to URIDs later in main.
struct Arguments
{
    HarnessOptions harness {};
    uint32_t instances = 1;
    std::vector<std::pair<std::string, float>> controls;
    std::vector<std::pair<std::string, float>> properties;
    std::string uri;
};

// Shared harness options are tried first at each position. The host-specific ones are handled only
// when harnessParseOption returns 0.
bool parseArguments (int argc, char** argv, Arguments& a)
{
    harnessDefaults (&a.harness);
    for (int i = 1; i < argc;)
    {
        const int shared = harnessParseOption (&a.harness, argc, argv, &i);
        if (shared != 0)
        {
            if (shared < 0)
                return false;
            continue;
        }
        const std::string s = argv[i];
        if (s == "-i" && i + 1 < argc)
        {
            // A non-numeric count parses as 0 and is refused, just like an explicit 0.
            a.instances = static_cast<uint32_t> (std::strtoul (argv[i + 1], nullptr, 10));
            if (a.instances == 0)
                return false;
            i += 2;
        }
        else if ((s == "-c" || s == "-p") && i + 2 < argc)
        {
            auto& list = s == "-c" ? a.controls : a.properties;
            // strtof turns an unreadable value into 0.0f without any error.
            list.emplace_back (argv[i + 1], std::strtof (argv[i + 2], nullptr));
            i += 3;
        }
        else if (s[0] != '-' && a.uri.empty())
            a.uri = argv[i++];
        else
            return false;
    }
    return ! a.uri.empty();
}

// URIDs are one-based positions in the list of mapped strings, so 0 is never handed out and can
// mean "none". For example, the first new URI maps to 1 and the second to 2, and mapping the first
// again returns 1.
class UridMap
{
public:
    LV2_URID map (const char* uri)
    {
        // Uses a linear search, which is cheap for the few dozen URIs a plug-in maps.
        const auto found = std::find (uris.begin(), uris.end(), uri);
        if (found != uris.end())
            return static_cast<LV2_URID> (found - uris.begin() + 1);
        uris.emplace_back (uri);
        return static_cast<LV2_URID> (uris.size());
    }

    const char* unmap (LV2_URID urid) const
    {
        // Returns nullptr for 0 or for any URID that was never handed out.
        return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
    }

    // Both features carry this object as their handle. It must therefore stay where it is while
    // any instance holds them.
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
    // Requests are served synchronously. schedule calls the plug-in's work at once, and any
    // response it sends goes straight back through work_response, all within the plug-in's own
    // call.
    LilvInstance* instance = nullptr;
    const LV2_Worker_Interface* interface = nullptr;

    static LV2_Worker_Status respond (LV2_Worker_Respond_Handle h, uint32_t size, const void* data)
    {
        auto* w = static_cast<SynchronousWorker*> (h);
        // Silently drops a response when the plug-in has no work_response.
        if (w->interface == nullptr || w->interface->work_response == nullptr)
            return LV2_WORKER_SUCCESS;
        return w->interface->work_response (lilv_instance_get_handle (w->instance), size, data);
    }

    static LV2_Worker_Status schedule (LV2_Worker_Schedule_Handle h, uint32_t size, const void* data)
    {
        auto* w = static_cast<SynchronousWorker*> (h);
        // A plug-in without a worker interface gets an error instead of a call. This is also the
        // case before start has fetched the interface.
        if (w->interface == nullptr || w->interface->work == nullptr)
            return LV2_WORKER_ERR_UNKNOWN;
        return w->interface->work (lilv_instance_get_handle (w->instance), respond, w, size, data);
    }
};

// One plug-in port as the host connects it. For audio ports, channel numbers the port among the
// instance's audio inputs or among its outputs.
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
    // Control ports are connected to this field directly, so the plug-in reads it in every run.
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

// The plug-in's ports as the host connects them, with the settings' values in its control ports.
class PortList
{
public:
    PortList (LilvWorld* world, const LilvPlugin* p)
        : plugin (p)
        , ports (lilv_plugin_get_num_ports (p))
    {
        std::vector<float> minimum (ports.size()), maximum (ports.size()), defaults (ports.size());
        lilv_plugin_get_port_ranges_float (plugin, minimum.data(), maximum.data(), defaults.data());
        // The first four entries follow the order of Port::Type, so classes[type] is that type's
        // class. The fifth, InputPort, gives the direction.
        LilvNode* classes[] = { lilv_new_uri (world, LV2_CORE__ControlPort), lilv_new_uri (world, LV2_CORE__AudioPort),
                                lilv_new_uri (world, LV2_ATOM__AtomPort), lilv_new_uri (world, LV2_CORE__CVPort),
                                lilv_new_uri (world, LV2_CORE__InputPort) };
        for (uint32_t i = 0; i < ports.size(); ++i)
        {
            const LilvPort* lilvPort = lilv_plugin_get_port_by_index (plugin, i);
            Port& port = ports[i];
            port.input = lilv_port_is_a (plugin, lilvPort, classes[4]);
            port.type = Port::other;
            // The first class the port belongs to sets its type. A port that is none of the four
            // stays other.
            for (int type = Port::control; type < Port::other && port.type == Port::other; ++type)
                if (lilv_port_is_a (plugin, lilvPort, classes[type]))
                    port.type = static_cast<Port::Type> (type);
            // Starts from the declared default, falls back to the minimum, and uses 0 when neither
            // is given.
            port.value = ! std::isnan (defaults[i]) ? defaults[i] : ! std::isnan (minimum[i]) ? minimum[i] : 0.0f;
            if (port.type == Port::audio)
                port.channel = port.input ? numInputs++ : numOutputs++;
        }
        for (LilvNode* n : classes)
            lilv_node_free (n);
    }

    // Looks the port up by symbol. It returns false when the plug-in has none, and main turns that
    // into exit code 4.
    bool setControl (LilvWorld* world, const std::string& symbol, float value)
    {
        LilvNode* name = lilv_new_string (world, symbol.c_str());
        const LilvPort* p = lilv_plugin_get_port_by_symbol (plugin, name);
        lilv_node_free (name);
        if (p != nullptr)
            ports[lilv_port_get_index (plugin, p)].value = value;
        return p != nullptr;
    }

    const LilvPlugin* const plugin;
    std::vector<Port> ports;
    uint32_t numInputs = 0, numOutputs = 0;
};

// One instance with what the host keeps for it: its worker and its atom output.
struct Instance
{
    // Copying is deleted because the schedule's handle points at this object's own worker. The
    // vector of instances is built in place and never resized.
    Instance() = default;
    Instance (const Instance&) = delete; // the schedule points into the instance

    LilvInstance* lilv = nullptr;
    SynchronousWorker worker;
    LV2_Worker_Schedule schedule { &worker, SynchronousWorker::schedule };
    // The atom output is stored as uint64_t so the sequence keeps atoms' 8-byte alignment.
    std::vector<uint64_t> atomOut = std::vector<uint64_t> (atomCapacity / 8);

    LV2_Atom_Sequence* atomOutput() { return reinterpret_cast<LV2_Atom_Sequence*> (atomOut.data()); }
};

class Lv2Host
{
public:
    // Data members initialize in declaration order. This matters here: cv and maxBlock read args,
    // and options reads floatType and intType, so each of those must stay declared after what it
    // uses.
    Lv2Host (const Arguments& a, PortList& p, UridMap& u, std::vector<std::pair<LV2_URID, float>> settings)
        : args (a)
        , portList (p)
        , urids (u)
        , properties (std::move (settings))
        , instances (a.instances)
    {
    }

    HarnessPlugin callbacks()
    {
        // The captureless lambdas turn into plain function pointers with this as their context.
        // The host must therefore outlive harnessRun, which main ensures with a scope.
        return { this,
                 [] (void* h) { return static_cast<Lv2Host*> (h)->load() ? 1 : 0; },
                 [] (void* h, const HarnessBuffers* b) { return static_cast<Lv2Host*> (h)->start (*b) ? 1 : 0; },
                 [] (void* h, uint32_t n) { static_cast<Lv2Host*> (h)->prepare (n); },
                 [] (void* h, uint32_t n) { static_cast<Lv2Host*> (h)->process (n); },
                 [] (void* h) { static_cast<Lv2Host*> (h)->stop(); } };
    }

private:
    // The library is loaded on its own first, so that its code and static data are not counted
    // as the instance's.
    bool load()
    {
        // Turns the library's file URI into a filesystem path, which is then released with
        // lilv_free.
        char* path = lilv_file_uri_parse (lilv_node_as_uri (lilv_plugin_get_library_uri (portList.plugin)), nullptr);
        // The handle is never closed, so the library stays mapped. The harness then counts its
        // pages under library_kb, between load and start.
        const bool loaded = dlopen (path, RTLD_NOW | RTLD_LOCAL) != nullptr;
        if (! loaded)
            std::fprintf (stderr, "dlopen: %s\n", dlerror());
        lilv_free (path);
        return loaded;
    }

    bool start (const HarnessBuffers& buffers)
    {
        for (uint32_t k = 0; k < instances.size(); ++k)
        {
            Instance& instance = instances[k];
            // The feature struct is local, but the schedule it points at lives in the instance and
            // stays valid for the instance's life.
            const LV2_Feature workerF { LV2_WORKER__schedule, &instance.schedule };
            std::vector<const LV2_Feature*> features = sharedFeatures();
            // The instance's own worker goes at the front. The shared list already ends with its
            // terminating null.
            features.insert (features.begin(), &workerF);
            instance.lilv = lilv_plugin_instantiate (portList.plugin, sampleRate, features.data());
            if (instance.lilv == nullptr)
            {
                std::fprintf (stderr, "instantiation failed\n");
                // A failure here makes harnessRun return 5.
                return false;
            }
            instance.worker.instance = instance.lilv;
            // Fetched after instantiation, because only the live instance can provide it. Worker
            // requests made before this point get an error.
            instance.worker.interface = static_cast<const LV2_Worker_Interface*> (
                lilv_instance_get_extension_data (instance.lilv, LV2_WORKER__interface));
            connect (instance, buffers, k);
            lilv_instance_activate (instance.lilv);
        }
        // Forged once for every instance, because all instances read the same atom input.
        forgeSettings();
        return true;
    }

    void connect (Instance& instance, const HarnessBuffers& buffers, uint32_t k)
    {
        // Every port is connected, including ones the host does not use. Those of type other get a
        // null buffer.
        for (uint32_t i = 0; i < portList.ports.size(); ++i)
        {
            Port& port = portList.ports[i];
            void* buffer = nullptr;
            switch (port.type)
            {
                case Port::control:
                    // Every instance's port i points at the same float. Instances therefore share
                    // control inputs, and all of them write any control output into that one
                    // value.
                    buffer = &port.value;
                    break;
                case Port::audio:
                    // Instance k uses the k-th group of host channels. For example, two instances
                    // of a mono plug-in take input and output channels 0 and 1, which makes a
                    // stereo pair.
                    buffer = port.input ? buffers.inputs[k * portList.numInputs + port.channel]
                                        : buffers.outputs[k * portList.numOutputs + port.channel];
                    break;
                case Port::atom:
                    // All instances read the one atom input but each writes its own atom output.
                    buffer = port.input ? static_cast<void*> (atomInput()) : static_cast<void*> (instance.atomOutput());
                    break;
                case Port::cv:
                    // All CV ports share one buffer of block frames that stays zero.
                    buffer = cv.data();
                    break;
                case Port::other:
                    break;
            }
            lilv_instance_connect_port (instance.lilv, i, buffer);
        }
    }

    // The features every instance gets (the worker, which is each instance's own, comes apart).
    std::vector<const LV2_Feature*> sharedFeatures()
    {
        // Ends with nullptr, as LV2 feature arrays must.
        return { &mapF, &unmapF, &optionsF, &boundedF, &realtimeF, &mapPathF, &inlineDisplayF, nullptr };
    }

    // The settings go in the first block's input sequence; every later block gets an empty one.
    void forgeSettings()
    {
        LV2_Atom_Forge forge;
        lv2_atom_forge_init (&forge, &urids.mapFeature);
        // Writing is bounded by atomCapacity, so extra properties stop the forge at the end of the
        // buffer.
        lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (atomInput()), atomCapacity);
        LV2_Atom_Forge_Frame sequenceFrame;
        // Each property becomes one patch:Set object at frame 0, with the property's URID as
        // patch:property and the float as patch:value.
        lv2_atom_forge_sequence_head (&forge, &sequenceFrame, 0);
        for (const auto& [property, value] : properties)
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
    }

    void prepare (uint32_t)
    {
        // The first block keeps the forged settings. Every later block resets the input to a
        // sequence with no events, whose size is just the body header.
        if (! settingsPending)
        {
            atomInput()->atom.size = sizeof (LV2_Atom_Sequence_Body);
            atomInput()->atom.type = sequenceType;
        }
        settingsPending = false;
        for (Instance& instance : instances)
        {
            // Before each block, each output is marked as a Chunk whose size is the room available
            // after the atom header. This tells the plug-in how much it may write.
            instance.atomOutput()->atom.size = atomCapacity - sizeof (LV2_Atom);
            instance.atomOutput()->atom.type = chunkType;
        }
    }

    void process (uint32_t n)
    {
        // Instances run one after another on the calling thread, and callgrind counts them all as
        // one block's processing.
        for (Instance& instance : instances)
            lilv_instance_run (instance.lilv, n);
    }

    void stop()
    {
        for (Instance& instance : instances)
        {
            lilv_instance_deactivate (instance.lilv);
            lilv_instance_free (instance.lilv);
        }
    }

    LV2_Atom_Sequence* atomInput() { return reinterpret_cast<LV2_Atom_Sequence*> (atomIn.data()); }

    const Arguments& args;
    PortList& portList;
    UridMap& urids;
    const std::vector<std::pair<LV2_URID, float>> properties;
    std::vector<Instance> instances;
    // Stored as uint64_t so the forged sequence is 8-byte aligned.
    std::vector<uint64_t> atomIn = std::vector<uint64_t> (atomCapacity / 8);
    std::vector<float> cv = std::vector<float> (args.harness.block);
    // Set only until the first prepare, so the settings reach the plug-ins exactly once.
    bool settingsPending = true;

    const LV2_URID sequenceType = urids.map (LV2_ATOM__Sequence), chunkType = urids.map (LV2_ATOM__Chunk);
    const LV2_URID patchSet = urids.map (LV2_PATCH__Set), patchProperty = urids.map (LV2_PATCH__property),
                   patchValue = urids.map (LV2_PATCH__value);
    const LV2_URID floatType = urids.map (LV2_ATOM__Float), intType = urids.map (LV2_ATOM__Int);
    // The minimum is 1 because runFrames may end with a short block. The maximum and nominal
    // lengths both equal the harness block.
    const int32_t minBlock = 1, maxBlock = static_cast<int32_t> (args.harness.block);
    // Every option points at a member or at the static sampleRate. The zeroed last entry
    // terminates the list.
    const LV2_Options_Option options[5] = {
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_PARAMETERS__sampleRate), sizeof (float), floatType, &sampleRate },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__minBlockLength), sizeof (int32_t), intType, &minBlock },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t), intType, &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, urids.map (LV2_BUF_SIZE__nominalBlockLength), sizeof (int32_t), intType, &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    // Paths pass through unchanged in both directions. Each result is a fresh strdup copy, as the
    // map-path interface hands ownership to the caller.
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
        mapPathF { LV2_STATE__mapPath, &mapPath },
        inlineDisplayF { "http://harrisonconsoles.com/lv2/inlinedisplay#queue_draw", &inlineDisplay };
};
} // namespace

int main (int argc, char** argv)
{
    Arguments args;
    if (! parseArguments (argc, argv, args))
    {
        std::fprintf (stderr, "usage: %s %s\n       [-i INSTANCES] [-c SYMBOL VALUE]... [-p PARAMETER VALUE]... URI\n",
                      argv[0], harnessUsage);
        return 2;
    }

    LilvWorld* world = lilv_world_new();
    // Loads every installed bundle, so the URI can name any plug-in lilv finds.
    lilv_world_load_all (world);
    LilvNode* uri = lilv_new_uri (world, args.uri.c_str());
    const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), uri);
    lilv_node_free (uri);
    if (plugin == nullptr)
    {
        std::fprintf (stderr, "plug-in not found: %s\n", args.uri.c_str());
        // Exit code 3 here matches the harness's code for a library that cannot load.
        return 3;
    }

    PortList ports (world, plugin);
    // Controls are applied before any instance exists, so each instance starts with these values.
    for (const auto& [symbol, value] : args.controls)
        if (! ports.setControl (world, symbol, value))
        {
            std::fprintf (stderr, "no control port %s\n", symbol.c_str());
            return 4;
        }
    UridMap urids;
    std::vector<std::pair<LV2_URID, float>> properties;
    for (const auto& [name, value] : args.properties)
    {
        // Properties are resolved before running, so an unknown name stops the program before the
        // library is loaded.
        const LV2_URID property = findProperty (world, plugin, name, urids);
        if (property == 0)
        {
            std::fprintf (stderr, "no writable parameter %s\n", name.c_str());
            return 4;
        }
        properties.emplace_back (property, value);
    }

    int result = 0;
    {
        Lv2Host host (args, ports, urids, std::move (properties));
        const HarnessPlugin callbacks = host.callbacks();
        result =
            harnessRun (&args.harness, args.instances * ports.numInputs, args.instances * ports.numOutputs, &callbacks);
    }
    lilv_world_free (world);
    return result;
}
