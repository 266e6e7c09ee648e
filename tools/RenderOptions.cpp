/*
 * Turns a command line into render settings and supplies the input audio. readArguments rejects
 * any argument that is not valid UTF-8, then parse walks the arguments once, storing option
 * values, the --list-parameters flag and name=value settings, which parseParameter resolves
 * against ParameterTable and appends in order. readInput then either builds the demo signal or
 * reads a WAV file through AudioOnlyWavStream, applying the same rate limit that parse applies to
 * --rate and requiring any given --rate to match the file. Failures come back as message strings,
 * empty on success.
 */
#include "RenderOptions.h"

#include "AudioOnlyWavStream.h"

#include "processor/ParameterTable.h"
#include "processor/Utf8.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

// Strict number parsing: the whole text must be a finite number.
std::optional<double> RenderOptions::parseNumber (const juce::String& text)
{
    // The text is trimmed first, so " 2.5 " gives 2.5, while "2.5x" fails because strtod stops
    // before the end; "inf" and "nan" parse but are refused as not finite.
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
// A few plucked tones with silence between them, different on each side, so that the echoes,
// their colour and their placement are easy to hear.
juce::AudioBuffer<float> demoSignal (double sampleRate, double seconds)
{
    // Three bursts start every 0.9 s (at 0, 0.9 and 1.8 s), each 0.12 s long and decaying as
    // exp(-30t); the right side uses 1.5 times the left's phase. At 48000 Hz a burst is 5760
    // samples, and anything past the buffer's end is dropped, so --demo 1 keeps the first burst
    // whole and only part of the second (43200 to 48000).
    const int length = static_cast<int> (sampleRate * seconds);
    juce::AudioBuffer<float> buffer (2, length);
    buffer.clear();
    const double notes[] = { 440.0, 554.37, 659.25 };
    for (int n = 0; n < 3; ++n)
    {
        const int start = static_cast<int> (sampleRate * 0.9 * n);
        const int burst = static_cast<int> (sampleRate * 0.12);
        for (int i = 0; i < burst && start + i < length; ++i)
        {
            const double t = i / sampleRate;
            const double env = std::exp (-t * 30.0);
            const double phase = juce::MathConstants<double>::twoPi * notes[n] * t;
            buffer.setSample (0, start + i, static_cast<float> (0.5 * env * std::sin (phase)));
            buffer.setSample (1, start + i, static_cast<float> (0.5 * env * std::sin (phase * 1.5)));
        }
    }
    return buffer;
}

std::optional<int> parseInt (const juce::String& text)
{
    const auto v = RenderOptions::parseNumber (text);
    // Only whole numbers up to 1e9 in size pass, so "4.0" gives 4 and "1e3" gives 1000 but "4.5"
    // fails; the bound keeps the cast to int in range.
    if (! v || *v != std::floor (*v) || std::abs (*v) > 1.0e9)
        return std::nullopt;
    return static_cast<int> (*v);
}
// The options that consume the next argument; any other word starting with "--" except
// --list-parameters is reported as unknown.
bool takesValue (const juce::String& option)
{
    static const char* const options[] = { "--in",        "--out",          "--rate",      "--block",
                                           "--tempo",     "--timesig",      "--load-bank", "--load-program",
                                           "--save-bank", "--save-program", "--program",   "--demo",
                                           "--tail" };
    return std::any_of (std::begin (options), std::end (options), [&] (const char* o) { return option == o; });
}
} // namespace

juce::String RenderOptions::readArguments (int argc, const char* const* argv, juce::StringArray& args)
{
    // Starts at 1 to skip the program name, so the reported argument number counts from 1.
    for (int i = 1; i < argc; ++i)
    {
        if (! Utf8::isValid (argv[i], std::strlen (argv[i])))
            return "argument " + juce::String (i) + " is not valid UTF-8";
        args.add (juce::String::fromUTF8 (argv[i]));
    }
    return {};
}

bool RenderOptions::readInput (juce::AudioBuffer<float>& audio, double& rate, juce::String& error) const
{
    if (inputPath.isEmpty())
    {
        // Without --in, the demo signal is rendered at --rate, or 48000 Hz when none was given.
        rate = sampleRate.value_or (48000.0);
        audio = demoSignal (rate, demoSeconds);
        return true;
    }

    // A relative path resolves against the working directory; createInputStream gives null for a
    // file that cannot be opened, which the other overload reports as unreadable.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (inputPath);
    return readInput (file.createInputStream(), audio, rate, error);
}

bool RenderOptions::readInput (std::unique_ptr<juce::InputStream> stream, juce::AudioBuffer<float>& audio, double& rate,
                               juce::String& error) const
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader;
    // The size is taken before the stream is moved into the reader; it is zero when there is no
    // stream.
    const auto fileBytes = stream != nullptr ? stream->getTotalLength() : 0;
    if (stream != nullptr)
        reader.reset (wav.createReaderFor (new AudioOnlyWavStream (std::move (stream)), true));
    // Refuses an unreadable or unrecognised file, zero channels, or a declared length over 2^30
    // frames, which keeps the later cast of the length to int in range.
    if (reader == nullptr || reader->numChannels < 1 || reader->lengthInSamples > (juce::int64)1 << 30)
    {
        error = "cannot read WAV file '" + inputPath + "'";
        return false;
    }

    rate = reader->sampleRate;
    // Beyond the rates --rate takes, a tail of up to 600 s would not fit in the buffer's length.
    if (! (rate > 0.0 && rate <= maxSampleRate))
    {
        error = "'" + inputPath + "' has a sample rate of " + juce::String (static_cast<juce::int64> (rate))
            + " Hz (more than 0, up to " + juce::String (static_cast<juce::int64> (maxSampleRate)) + ")";
        return false;
    }
    // A given --rate must equal the file's rate to within 1e-6 Hz; the input is never resampled.
    if (sampleRate && std::abs (*sampleRate - rate) > 1.0e-6)
    {
        error = "--rate " + juce::String (*sampleRate) + " differs from the input file's rate " + juce::String (rate);
        return false;
    }

    // A header may declare more audio than the file holds; only what is there is rendered, and
    // nothing is allocated for the rest.
    const auto bytesPerFrame = juce::jmax (1, static_cast<int> (reader->numChannels * reader->bitsPerSample / 8));
    // The file size is an upper bound on its frames, since header bytes count too: a 16-bit stereo
    // file of 1000 bytes allows at most 250 frames even if its header declares 100000. jmax keeps
    // the divisor at least 1.
    const auto framesInFile = fileBytes > 0 ? fileBytes / bytesPerFrame : reader->lengthInSamples;
    const int length = static_cast<int> (juce::jmin (reader->lengthInSamples, framesInFile));
    audio.setSize (2, length);
    // The right channel is read only for multi-channel files; a mono file fills channel 0, which
    // is then copied into channel 1.
    reader->read (&audio, 0, length, 0, true, reader->numChannels > 1);
    if (reader->numChannels == 1)
        audio.copyFrom (1, 0, audio, 0, 0, length);
    return true;
}

juce::String RenderOptions::usage()
{
    return "usage: qvrender [--in FILE.wav | --demo SECONDS] --out FILE.wav [--rate HZ] [--block N]\n"
           "                [--tempo BPM] [--timesig N/D] [--tail SECONDS]\n"
           "                [--load-bank FILE] [--program N] [--load-program FILE]\n"
           "                [--save-bank FILE] [--save-program FILE] [name=value ...]\n"
           "       qvrender --list-parameters\n"
           "  name=value sets a parameter by its name, e.g. fDelayLeft=0.35 fFeedbackLeft=0.5\n"
           "  Applied in this order: bank, program number, program file, name=value settings;\n"
           "  the saved files hold the state after them.\n"
           "  --list-parameters prints every parameter's index, name and default.\n";
}

juce::String RenderOptions::parameterList()
{
    juce::String list;
    for (int i = 0; i < ParameterTable::numParameters; ++i)
    {
        const auto& entry = ParameterTable::entries[static_cast<size_t> (i)];
        // Each line holds the index padded to 2 characters, the name padded to 20 and the default
        // with two decimals.
        list << juce::String (i).paddedLeft (' ', 2) << "  "
             << juce::String (entry.name.data(), entry.name.size()).paddedRight (' ', 20) << "  "
             << juce::String (entry.defaultValue, 2) << "\n";
    }
    return list;
}

juce::String RenderOptions::parse (const juce::StringArray& args)
{
    // One pass, left to right: a repeated option overwrites the earlier value, while name=value
    // settings accumulate in order. The first error stops parsing, with the fields set so far
    // kept.
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];

        if (arg == "--list-parameters")
            listParameters = true;
        else if (arg.startsWith ("--"))
        {
            if (! takesValue (arg))
                return "unknown option " + arg;
            if (i + 1 >= args.size())
                return "missing value after " + arg;
            // The next argument is taken verbatim even if it starts with "--", so "--out --rate"
            // names an output file "--rate".
            const auto v = args[++i];

            if (arg == "--in")
                inputPath = v;
            else if (arg == "--out")
                outputPath = v;
            else if (arg == "--rate")
            {
                const auto r = parseNumber (v);
                // The upper bound is the same maxSampleRate that readInput applies to a file's
                // rate.
                if (! r || *r <= 0.0 || *r > maxSampleRate)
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
                // Both sides must be whole numbers of at least 1: "6/8" passes, while "6", "6/0",
                // "/8" and "6/8/2" fail (the last because "8/2" is not a number).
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
        }
        else if (arg.contains ("="))
        {
            // Any other argument containing '=' is a parameter setting.
            const auto error = parseParameter (arg, parameters);
            if (error.isNotEmpty())
                return error;
        }
        else
            return "unexpected argument '" + arg + "'";
    }

    // --out may come anywhere on the line; only a pure --list-parameters run needs none.
    if (outputPath.isEmpty() && ! listParameters)
        return "no output file given (--out FILE.wav)";
    return {};
}

juce::String RenderOptions::parseParameter (const juce::String& arg, std::vector<std::pair<int, float>>& parameters)
{
    // Split at the first '=', so "a=b=c" gives the text "b=c", which then fails as a number; the
    // text needs no trim because parseNumber trims it.
    const auto name = arg.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto text = arg.fromFirstOccurrenceOf ("=", false, false);
    const int index = ParameterTable::indexOf (name.toStdString());
    if (index < 0)
        return "unknown parameter '" + name + "'";
    // A value beyond the float range would be stored as infinity.
    const auto v = parseNumber (text);
    // Values are not limited to 0..1 here, only to the float range: 1e38 is accepted, 1e39
    // refused.
    if (! v || std::abs (*v) > std::numeric_limits<float>::max())
        return "bad value '" + text + "' for " + name;
    parameters.emplace_back (index, static_cast<float> (*v));
    return {};
}
