#include "RenderOptions.h"

#include "processor/ParameterTable.h"

#include <cmath>

// Strict number parsing: the whole text must be a finite number.
std::optional<double> RenderOptions::parseNumber (const juce::String& text)
{
    const auto s = text.trim();
    if (s.isEmpty())
        return std::nullopt;
    const auto* start = s.toRawUTF8();
    char* end = nullptr;
    const double v = std::strtod (start, &end);
    if (end == start || *end != '\0' || ! std::isfinite (v))
        return std::nullopt;
    return v;
}

namespace
{
std::optional<int> parseInt (const juce::String& text)
{
    const auto v = RenderOptions::parseNumber (text);
    if (! v || *v != std::floor (*v) || std::abs (*v) > 1.0e9)
        return std::nullopt;
    return static_cast<int> (*v);
}
} // namespace

juce::String RenderOptions::usage()
{
    return "usage: qvrender [--in FILE.wav | --demo SECONDS] --out FILE.wav [--rate HZ] [--block N]\n"
           "                [--tempo BPM] [--timesig N/D] [--tail SECONDS]\n"
           "                [--load-bank FILE] [--program N] [--load-program FILE]\n"
           "                [--save-bank FILE] [--save-program FILE] [name=value ...]\n"
           "  name=value sets a parameter by its name, e.g. fDelayLeft=0.35 fFeedbackLeft=0.5\n"
           "  Applied in this order: bank, program number, program file, name=value settings;\n"
           "  the saved files hold the state after them.\n";
}

juce::String RenderOptions::parse (const juce::StringArray& args)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        if (arg.startsWith ("--"))
        {
            if (i + 1 >= args.size())
                return "missing value after " + arg;
            const auto v = args[++i];

            if (arg == "--in")
                inputPath = v;
            else if (arg == "--out")
                outputPath = v;
            else if (arg == "--rate")
            {
                const auto r = parseNumber (v);
                if (! r || *r <= 0.0 || *r > 1.0e6)
                    return "bad sample rate '" + v + "'";
                sampleRate = *r;
            }
            else if (arg == "--block")
            {
                const auto b = parseInt (v);
                if (! b || *b < 1 || *b > 65536)
                    return "bad block size '" + v + "' (1 to 65536)";
                blockSize = *b;
            }
            else if (arg == "--tempo")
            {
                const auto t = parseNumber (v);
                if (! t || *t < 0.0 || *t > 10000.0)
                    return "bad tempo '" + v + "'";
                tempo = *t;
            }
            else if (arg == "--timesig")
            {
                const auto num = parseInt (v.upToFirstOccurrenceOf ("/", false, false));
                const auto den = parseInt (v.fromFirstOccurrenceOf ("/", false, false));
                if (! v.contains ("/") || ! num || ! den || *num < 1 || *den < 1)
                    return "bad time signature '" + v + "' (e.g. 6/8)";
                timeSigNumerator = *num;
                timeSigDenominator = *den;
            }
            else if (arg == "--load-bank")
                loadBankPath = v;
            else if (arg == "--load-program")
                loadProgramPath = v;
            else if (arg == "--save-bank")
                saveBankPath = v;
            else if (arg == "--save-program")
                saveProgramPath = v;
            else if (arg == "--program")
            {
                const auto n = parseInt (v);
                if (! n || *n < 0 || *n > 127)
                    return "bad program number '" + v + "' (0 to 127)";
                program = *n;
            }
            else if (arg == "--demo" || arg == "--tail")
            {
                const auto s = parseNumber (v);
                if (! s || *s < 0.0 || *s > 600.0)
                    return "bad duration '" + v + "' (0 to 600 seconds)";
                (arg == "--demo" ? demoSeconds : tailSeconds) = *s;
            }
            else
                return "unknown option " + arg;
        }
        else if (arg.contains ("="))
        {
            const auto error = parseParameter (arg, parameters);
            if (error.isNotEmpty())
                return error;
        }
        else
            return "unexpected argument '" + arg + "'";
    }

    if (outputPath.isEmpty())
        return "no output file given (--out FILE.wav)";
    return {};
}

juce::String RenderOptions::parseParameter (const juce::String& arg, std::vector<std::pair<int, float>>& parameters)
{
    const auto name = arg.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto text = arg.fromFirstOccurrenceOf ("=", false, false);
    const int index = ParameterTable::indexOf (name.toStdString());
    if (index < 0)
        return "unknown parameter '" + name + "'";
    const auto v = parseNumber (text);
    if (! v)
        return "bad value '" + text + "' for " + name;
    parameters.emplace_back (index, static_cast<float> (*v));
    return {};
}
