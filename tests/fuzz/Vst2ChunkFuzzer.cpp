// Chunks as a VST 2.4 host hands them over, through the built plug-in module itself: loaded with
// dlopen, opened through its entry point, and sent effSetChunk with the bank (index 0) or the
// program (index 1) flag, among program changes and names. The module is built with the same
// sanitizers and coverage as this target, so its findings and coverage come back here.
#include "FuzzTarget.h"
#include "tests/vst2/vst2host.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
Vst2Entry entry = nullptr;

[[noreturn]] void fail (const char* what)
{
    std::fprintf (stderr, "\n==fuzz== broken: %s\n", what);
    std::fflush (stderr);
    std::abort();
}

void check (bool condition, const char* what)
{
    if (! condition)
        fail (what);
}

// A copy in memory of its own size, so that reading past it is caught.
std::vector<std::uint8_t> chunkOf (AEffect* e, bool bank)
{
    void* data = nullptr;
    const auto size = vst2Dispatch (e, effGetChunk, bank ? 0 : 1, 0, &data, 0.0f);
    check (size > 8 && data != nullptr, "the plug-in gave no chunk");
    const auto* bytes = static_cast<const std::uint8_t*> (data);
    return { bytes, bytes + size };
}

void setChunk (AEffect* e, bool bank, const std::vector<std::uint8_t>& chunk)
{
    auto copy = std::make_unique<std::uint8_t[]> (chunk.size() + 1);
    std::memcpy (copy.get(), chunk.data(), chunk.size());
    vst2Dispatch (e, effSetChunk, bank ? 0 : 1, static_cast<VstIntPtr> (chunk.size()), copy.get(), 0.0f);
}

// A program name read into a buffer of the size VST 2.4 gives it.
void readProgramName (AEffect* e, int opcode, int index)
{
    auto name = std::make_unique<char[]> (kVstMaxProgNameLen);
    vst2Dispatch (e, opcode, index, 0, name.get(), 0.0f);
}

bool processesFinite (AEffect* e)
{
    constexpr int frames = 300;
    std::vector<float> left (frames), right (frames), outLeft (frames), outRight (frames);
    for (int i = 0; i < frames; ++i)
        left[size_t (i)] = right[size_t (i)] = 0.25f * std::sin (0.05f * static_cast<float> (i));
    float* inputs[] = { left.data(), right.data() };
    float* outputs[] = { outLeft.data(), outRight.data() };
    e->processReplacing (e, inputs, outputs, frames);
    for (int i = 0; i < frames; ++i)
        if (! std::isfinite (outLeft[size_t (i)]) || ! std::isfinite (outRight[size_t (i)]))
            return false;
    return true;
}

bool parametersInRange (AEffect* e)
{
    for (int i = 0; i < e->numParams; ++i)
    {
        const float v = e->getParameter (e, i);
        if (! (v >= 0.0f && v <= 1.0f))
            return false;
    }
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    auto library = vst2LoadLibrary (QV_VST2_MODULE);
    if (library == nullptr)
    {
        vst2PrintLoadError (QV_VST2_MODULE);
        std::exit (1);
    }
    entry = reinterpret_cast<Vst2Entry> (vst2Symbol (library, "VSTPluginMain"));
    if (entry == nullptr)
        std::exit (1);
    vst2SetTempo (48000.0, 120.0);
    // One instance stays open for the whole run, so that the framework is not set up and torn down
    // again for each input.
    static AEffect* keeper = vst2Open (entry);
    (void)keeper;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in (data, size);
    AEffect* e = vst2OpenRunning (entry, 48000.0f, 512);
    check (e != nullptr, "the module made no instance");

    // Program changes and names before the chunk, as a host restoring a project sends them.
    for (auto n = in.ConsumeIntegralInRange (0, 3); n > 0; --n)
    {
        if (in.ConsumeBool())
            vst2Dispatch (e, effSetProgram, 0, in.ConsumeIntegralInRange (-1, 128), nullptr, 0.0f);
        else
        {
            auto name = in.ConsumeRandomLengthString (kVstMaxProgNameLen - 1);
            vst2Dispatch (e, effSetProgramName, 0, 0, name.data(), 0.0f);
        }
    }
    const bool bank = in.ConsumeBool();
    const auto bytes = in.ConsumeRemainingBytes<std::uint8_t>();
    if (! bytes.empty())
        setChunk (e, bank, bytes);

    readProgramName (e, effGetProgramName, 0);
    readProgramName (e, effGetProgramNameIndexed, in.ConsumeIntegralInRange (0, 127));
    if (parametersInRange (e))
        check (processesFinite (e), "values in range gave output that is not finite");

    // What the instance now holds is given to a fresh one, which must hand back the same chunk: the
    // kind that was set, since a bank takes a tenth of a second to go round here.
    const auto saved = chunkOf (e, bank);
    AEffect* other = vst2OpenRunning (entry, 48000.0f, 512);
    setChunk (other, bank, saved);
    check (chunkOf (other, bank) == saved, "a chunk read back differs");

    vst2Close (other);
    vst2Close (e);
    return 0;
}
