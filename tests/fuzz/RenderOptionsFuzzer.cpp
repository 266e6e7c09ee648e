// The renderer's command line: the input split at zero bytes into arguments, read and parsed as
// qvrender does before it touches any file.
#include "FuzzTarget.h"
#include "processor/ParameterTable.h"
#include "tools/RenderOptions.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Stops the run with a message on stderr when a condition fails, so the fuzzer records the input
// as a crash; the flush comes first because abort does not flush stdio buffers.
void check (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "\n==fuzz== broken: %s\n", what);
        std::fflush (stderr);
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // The first word stands in argv[0] as the program name, and the empty second word starts the
    // first argument: input "a\0b" gives qvrender, "a", "b", and a trailing zero byte adds an
    // empty argument.
    std::vector<std::string> words { "qvrender" };
    words.emplace_back();
    for (std::size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back().push_back (static_cast<char> (data[i]));
    }
    std::vector<const char*> argv;
    for (const auto& word : words)
        argv.push_back (word.c_str());
    // A null pointer ends argv as it ends main's, but the count passed below leaves it out.
    argv.push_back (nullptr);

    juce::StringArray args;
    // A non-empty returned string is an error message, and the input is dropped as qvrender would
    // refuse it.
    if (RenderOptions::readArguments (static_cast<int> (words.size()), argv.data(), args).isNotEmpty())
        return 0;

    RenderOptions options;
    if (options.parse (args).isNotEmpty())
        return 0;
    // What parse accepts, rendering relies on.
    check (options.blockSize >= 1 && options.blockSize <= 65536, "a block size out of range was accepted");
    check (! options.sampleRate || (*options.sampleRate > 0.0 && std::isfinite (*options.sampleRate)),
           "a sample rate out of range was accepted");
    check (std::isfinite (options.tempo) && std::isfinite (options.demoSeconds) && std::isfinite (options.tailSeconds),
           "a number that is not finite was accepted");
    check (! options.program || (*options.program >= 0 && *options.program < 128),
           "a program out of range was accepted");
    for (const auto& [index, value] : options.parameters)
        check (index >= 0 && index < ParameterTable::numParameters && std::isfinite (value),
               "a parameter setting out of range was accepted");
    // The listing runs only when the option was parsed, as it would in qvrender.
    if (options.listParameters)
        RenderOptions::parameterList();
    return 0;
}
