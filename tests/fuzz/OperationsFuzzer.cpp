// What a host may do to an instance, in any order: parameters as any 32-bit pattern, program
// changes and names, blocks of any length and content, new rates, block sizes and tempos, and
// state saved and restored. Besides the sanitizers' findings it checks that state reads back to the
// same bytes and that the output is finite where everything the instance was given was sane.
#include "FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <limits>
#include <vector>

namespace
{
class FuzzedPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! reports)
            return {};
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature { numerator, denominator });
        info.setIsPlaying (true);
        return info;
    }

    bool reports = false;
    double bpm = 120.0;
    int numerator = 4, denominator = 4;
};

float floatFromBits (std::uint32_t bits)
{
    float v;
    std::memcpy (&v, &bits, sizeof v);
    return v;
}

// Interesting patterns more often than a uniform draw would give them.
float fuzzedFloat (FuzzedDataProvider& in)
{
    static const float special[] = { 0.0f,
                                     -0.0f,
                                     1.0f,
                                     0.5f,
                                     -1.0f,
                                     2.0f,
                                     1.0e-40f,
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::lowest(),
                                     std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::quiet_NaN(),
                                     floatFromBits (0xffc00001u) };
    switch (in.ConsumeIntegralInRange (0, 2))
    {
        case 0:
            return special[in.ConsumeIntegralInRange<size_t> (0, std::size (special) - 1)];
        case 1:
            return in.ConsumeProbability<float>();
        default:
            return floatFromBits (in.ConsumeIntegral<std::uint32_t>());
    }
}

double fuzzedRate (FuzzedDataProvider& in)
{
    static const double rates[] = { 44100.0, 48000.0,  96000.0,  192000.0,
                                    22050.0, 8000.0,   768000.0, 1.0,
                                    0.0,     -48000.0, 1.0e300,  std::numeric_limits<double>::quiet_NaN() };
    switch (in.ConsumeIntegralInRange (0, 2))
    {
        case 0:
            return rates[in.ConsumeIntegralInRange<size_t> (0, std::size (rates) - 1)];
        case 1:
            return in.ConsumeFloatingPointInRange (1000.0, 1.0e6);
        default:
            return in.ConsumeFloatingPoint<double>();
    }
}

// Where every value is in the host's range, the input of plausible level, and the rate and tempo
// ones hosts use, the output must be finite. Samples that are not finite only spare their own block
// the check: the dry path passes them on, and the engine must not keep them. Anything else taints
// the instance for good, since its delay lines may hold what overflows only later.
struct Sanity
{
    bool clean = true;

    // Whether this block's output must be finite.
    bool noteBlock (QVPluginAudioProcessor& p, const juce::AudioBuffer<float>& block, const FuzzedPlayHead& head)
    {
        for (int i = 0; i < ParameterTable::numParameters; ++i)
        {
            const float v = p.getParameter (i);
            if (! (v >= 0.0f && v <= 1.0f))
                clean = false;
        }
        const float rate = p.getSampleRateOfEngine();
        if (! (rate >= 1000.0f && rate <= 1.0e6f))
            clean = false;
        if (head.reports && ! (head.bpm >= 1.0 && head.bpm <= 1000.0))
            clean = false;
        bool finite = true;
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
        {
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                const float x = block.getSample (ch, i);
                finite = finite && std::isfinite (x);
                if (std::isfinite (x) && std::abs (x) > 1.0e4f)
                    clean = false;
            }
        }
        return clean && finite;
    }
};
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    Fuzz::initialiseFramework();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in (data, size);
    QVPluginAudioProcessor p;
    FuzzedPlayHead head;
    p.setPlayHead (&head);
    p.prepareToPlay (48000.0, 512);
    Sanity sanity;
    juce::MidiBuffer midi;
    std::vector<float> left, right;
    bool bankRoundTripDone = false;

    for (int operations = 0; operations < 64 && in.remaining_bytes() > 0; ++operations)
    {
        switch (in.ConsumeIntegralInRange (0, 9))
        {
            case 0:
            case 1:
                p.setParameter (in.ConsumeIntegralInRange (-2, ParameterTable::numParameters + 1), fuzzedFloat (in));
                break;
            case 2:
                p.setCurrentProgram (in.ConsumeIntegralInRange (-2, QVPluginAudioProcessor::numPrograms + 1));
                break;
            case 3:
                p.changeProgramName (in.ConsumeIntegralInRange (-1, QVPluginAudioProcessor::numPrograms),
                                     Fuzz::nameFromBytes (in.ConsumeRandomLengthString (64)));
                break;
            case 4:
            case 5:
            {
                const int frames =
                    in.ConsumeBool() ? in.ConsumeIntegralInRange (0, 600) : in.ConsumeIntegralInRange (0, 8192);
                left.assign (static_cast<size_t> (frames), 0.0f);
                right.assign (static_cast<size_t> (frames), 0.0f);
                // A few samples of the block are fuzzed, the rest a steady tone.
                for (int i = 0; i < frames; ++i)
                    left[size_t (i)] = right[size_t (i)] = 0.25f * std::sin (0.05f * static_cast<float> (i));
                for (auto n = in.ConsumeIntegralInRange (0, 8); n > 0 && frames > 0; --n)
                {
                    const auto at = in.ConsumeIntegralInRange<size_t> (0, size_t (frames) - 1);
                    (in.ConsumeBool() ? left : right)[at] = fuzzedFloat (in);
                }
                float* channels[] = { left.data(), right.data() };
                juce::AudioBuffer<float> block (channels, 2, frames);
                const bool mustBeFinite = sanity.noteBlock (p, block, head);
                p.processBlock (block, midi);
                if (mustBeFinite)
                    for (int i = 0; i < frames; ++i)
                        Fuzz::check (std::isfinite (left[size_t (i)]) && std::isfinite (right[size_t (i)]),
                                     "sane settings and finite input gave output that is not finite");
                break;
            }
            case 6:
                p.prepareToPlay (fuzzedRate (in), in.ConsumeIntegralInRange (-1, 65536));
                break;
            case 7:
                head.reports = in.ConsumeBool();
                head.bpm =
                    in.ConsumeBool() ? in.ConsumeFloatingPointInRange (20.0, 300.0) : in.ConsumeFloatingPoint<double>();
                head.numerator = in.ConsumeIntegralInRange (-1, 32);
                head.denominator = in.ConsumeIntegralInRange (-1, 32);
                break;
            // A bank is written and read in a tenth of a second here: once a sequence is enough.
            case 8:
                if (in.ConsumeBool() && ! bankRoundTripDone)
                {
                    Fuzz::checkBankRoundTrip (p);
                    bankRoundTripDone = true;
                }
                else
                    Fuzz::checkProgramRoundTrip (p);
                break;
            default:
            {
                // The instance's own state given back to it leaves its state as it was.
                const bool bank = in.ConsumeBool() && ! bankRoundTripDone;
                bankRoundTripDone = bankRoundTripDone || bank;
                const auto saved = bank ? Fuzz::bankOf (p) : Fuzz::programOf (p);
                const bool finite = Fuzz::allFinite (p);
                if (bank)
                    p.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
                else
                    p.setCurrentProgramStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
                if (finite)
                    Fuzz::check ((bank ? Fuzz::bankOf (p) : Fuzz::programOf (p)) == saved,
                                 "restoring an instance's own state changed it");
                break;
            }
        }
        // Whatever came before, the text a host shows for each value must be there to take.
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            p.getParameterText (i);
    }
    p.setPlayHead (nullptr);
    return 0;
}
