// Damaged state data and concurrent use. Run under the sanitizers as well as plainly.
#include "ProcessorTestSupport.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
// Everything a load may change, read without writing a document.
struct Fingerprint
{
    // Gathers the 128 stored records of 36 values each, then the 36 live values, for 4644 floats
    // in all. It also gathers the 128 program names, then the current program name, for 129 names.
    explicit Fingerprint (QVPluginAudioProcessor& p)
    {
        for (int prog = 0; prog < 128; ++prog)
        {
            names.add (p.getProgramName (prog));
            for (int i = 0; i < 36; ++i)
                values.push_back (p.getProgramValue (prog, i));
        }
        for (int i = 0; i < 36; ++i)
            values.push_back (p.getParameter (i));
        names.add (p.getCurrentProgramName());
    }
    // The float vectors compare with ==, so a NaN anywhere could never match. Accepted loads are
    // therefore checked for finite values separately.
    bool operator== (const Fingerprint& o) const { return values == o.values && names == o.names; }
    std::vector<float> values;
    juce::StringArray names;
};

// Programs 0, 5, …, 125 are edited, 26 in all. Each value is ((prog * 37 + i * 11) % 101) / 100,
// which lies in 0..1 in steps of 0.01; for example, program 5 with parameter 2 gives 207 % 101 =
// 5, so 0.05. The names mix non-ASCII text with the XML-special characters &, < and " so that
// escaping is exercised.
void makeDistinct (QVPluginAudioProcessor& p)
{
    for (int prog = 0; prog < 128; prog += 5)
    {
        p.setCurrentProgram (prog);
        for (int i = 0; i < 36; ++i)
            p.setParameter (i, float ((prog * 37 + i * 11) % 101) / 100.0f);
        p.changeProgramName (prog, juce::String::fromUTF8 (u8"Ä&<\"") + juce::String (prog));
    }
    // The last renamed program is current, so that both documents together restore this state.
    p.setCurrentProgram (125);
}

// Whether the framework's own reading finds the document well-formed. Its parser is handed only
// what its own check calls UTF-8: it reads past the end of a buffer over anything else.
bool accepted (const juce::MemoryBlock& data, const juce::String& tag)
{
    const auto* bytes = static_cast<const char*> (data.getData());
    const int size = int (data.getSize());
    // The first 8 bytes are the magic and the length, so only the text after them is checked.
    // Blocks of 8 bytes or fewer go straight to the parser.
    if (size > 8 && ! juce::CharPointer_UTF8::isValidString (bytes + 8, size - 8))
        return false;
    const auto xml = juce::AudioProcessor::getXmlFromBinary (bytes, size);
    // The tag is compared without regard to letter case, matching how the processor accepts tags.
    return xml != nullptr && xml->getTagName().equalsIgnoreCase (tag);
}

// Text in the framework's binary wrapping, its length as written.
juce::MemoryBlock wrapped (const std::string& text)
{
    juce::MemoryOutputStream out;
    // The length counts the trailing zero byte that is written after the text.
    out.writeInt (0x21324356);
    out.writeInt (int (text.size() + 1));
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

void load (QVPluginAudioProcessor& p, const juce::MemoryBlock& data, bool bank)
{
    if (bank)
        p.setStateInformation (data.getData(), int (data.getSize()));
    else
        p.setCurrentProgramStateInformation (data.getData(), int (data.getSize()));
}

// Each call builds a new source with the same edits, so equal flags always yield equal documents.
juce::MemoryBlock document (bool bank)
{
    QVPluginAudioProcessor source;
    makeDistinct (source);
    juce::MemoryBlock data;
    if (bank)
        source.getStateInformation (data);
    else
        source.getCurrentProgramStateInformation (data);
    return data;
}

// Loads data into a distinct instance: either it is accepted, or nothing may change.
void expectLoadOrNothing (const juce::MemoryBlock& data, bool bank, const juce::String& what)
{
    // These statics are built on the first call and shared by every later case in the run. The
    // target would therefore carry one case's changes into the next unless they are undone below.
    static const auto originalBank = document (true);
    static const auto originalProgram = document (false);
    static QVPluginAudioProcessor target;
    static const Fingerprint original = []
    {
        makeDistinct (target);
        return Fingerprint (target);
    }();

    load (target, data, bank);
    const Fingerprint after (target);
    // The framework's own parser is the judge. If it accepts the document under the expected tag,
    // the load may change state but must leave only finite values. Otherwise nothing may change.
    if (accepted (data, bank ? "QV-DELAY_ZT_BANK" : "QV-DELAY_ZT_PRESET"))
    {
        for (const float v : after.values)
            ASSERT_TRUE (std::isfinite (v)) << what;
        if (! (after == original)) // undo, so that every case starts from the same state
        {
            // Loading the bank restores all records and names. Selecting 125 and then loading the
            // program document restores the live values and the current name.
            load (target, originalBank, true);
            target.setCurrentProgram (125);
            load (target, originalProgram, false);
            // Confirms that the undo really reproduced the starting fingerprint, so later cases
            // are judged against the same state.
            ASSERT_TRUE (Fingerprint (target) == original);
        }
    }
    else
    {
        ASSERT_TRUE (after == original) << what;
    }
}
} // namespace

TEST (StateCorruption, EveryTruncationLoadsOrChangesNothing)
{
    for (const bool bank : { false, true })
    {
        const auto data = document (bank);
        const int size = int (data.getSize());
        // Every length of the program document; of the bank document (a hundred times larger,
        // made of the same attribute pattern), every length around its ends and a stride between.
        for (int length = 0; length < size; ++length)
        {
            // For the bank, only lengths up to 600, lengths within 600 of the end, and multiples
            // of 997 in between are tried.
            if (bank && length > 600 && length < size - 600 && length % 997 != 0)
                continue;
            expectLoadOrNothing (juce::MemoryBlock (data.getData(), size_t (length)), bank,
                                 juce::String (bank ? "bank" : "program") + " truncated to " + juce::String (length));
        }
    }
}

TEST (StateCorruption, ByteFlipsLoadOrChangeNothing)
{
    // A fixed seed makes every run flip the same bits. The failure text lists each position and
    // mask for reproduction.
    juce::Random random (20261213);
    for (const bool bank : { false, true })
    {
        const auto original = document (bank);
        for (int n = 0; n < (bank ? 600 : 2400); ++n)
        {
            auto data = original;
            // Each case applies one to four flips.
            const int flips = 1 + random.nextInt (4);
            juce::String what = bank ? "bank" : "program";
            for (int f = 0; f < flips; ++f)
            {
                // Bias towards the header, where a flip changes the most.
                const int at = random.nextBool() ? random.nextInt (16) : random.nextInt (int (data.getSize()));
                const auto bit = juce::uint8 (1u << random.nextInt (8));
                // XOR with a one-bit mask flips exactly that bit. Two flips at the same place and
                // bit cancel out.
                static_cast<juce::uint8*> (data.getData())[at] ^= bit;
                what << " flip " << at << "^" << int (bit);
            }
            expectLoadOrNothing (data, bank, what);
        }
    }
}

// An audio thread processes stereo 64-frame blocks of noise in -0.5..0.5. Meanwhile two workers
// pick random actions: setting parameters both ways, selecting programs, renaming programs and
// loading both kinds of document. The test needs audio progress and no non-finite output sample.
TEST (Concurrency, AudioRunsWhileOtherThreadsChangeEverything)
{
    QVPluginAudioProcessor p;
    p.prepareToPlay (48000.0, 64);
    std::atomic<bool> running { true };
    std::atomic<int> badBlocks { 0 }, blocks { 0 };

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 64);
            juce::MidiBuffer midi;
            juce::Random random (1);
            while (running)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 64; ++i)
                        buffer.setSample (ch, i, random.nextFloat() - 0.5f);
                p.processBlock (buffer, midi);
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < 64; ++i)
                        if (! std::isfinite (buffer.getSample (ch, i)))
                            ++badBlocks;
                ++blocks;
            }
        });

    juce::MemoryBlock bankDoc, programDoc;
    // Both documents are taken before the workers start and are only read afterwards, so the two
    // workers share them.
    p.getStateInformation (bankDoc);
    p.getCurrentProgramStateInformation (programDoc);

    auto worker = [&] (int seed)
    {
        juce::Random random (seed);
        while (running)
        {
            // Six outcomes are equally likely; the default branch covers value 5.
            switch (random.nextInt (6))
            {
                case 0:
                    p.setParameter (random.nextInt (36), random.nextFloat());
                    break;
                case 1:
                    // Goes through the parameter object's host-notifying path rather than
                    // setParameter.
                    p.getParameters()[random.nextInt (36)]->setValueNotifyingHost (random.nextFloat());
                    break;
                case 2:
                    p.setCurrentProgram (random.nextInt (128));
                    break;
                case 3:
                    p.changeProgramName (random.nextInt (128), "T" + juce::String (random.nextInt (99)));
                    break;
                case 4:
                    p.setStateInformation (bankDoc.getData(), int (bankDoc.getSize()));
                    break;
                default:
                {
                    p.setCurrentProgramStateInformation (programDoc.getData(), int (programDoc.getSize()));
                    juce::MemoryBlock scratch;
                    p.getCurrentProgramStateInformation (scratch);
                    juce::ignoreUnused (p.getHostPosition(), p.getParameterText (random.nextInt (36)));
                }
            }
        }
    };
    // Different seeds give the two workers different sequences of actions.
    std::thread a (worker, 2), b (worker, 3);

    std::this_thread::sleep_for (std::chrono::seconds (2));
    running = false;
    audio.join();
    a.join();
    b.join();

    // Requires more than ten blocks in the two seconds, so a stalled audio thread fails.
    EXPECT_GT (blocks.load(), 10);
    EXPECT_EQ (badBlocks.load(), 0);
}

void expectNothingChanges (const juce::MemoryBlock& data, bool bank, const juce::String& what)
{
    // Each call uses a fresh instance, unlike the shared target above, since every input here must
    // be rejected.
    QVPluginAudioProcessor target;
    makeDistinct (target);
    const Fingerprint before (target);
    load (target, data, bank);
    EXPECT_TRUE (Fingerprint (target) == before) << what;
}

// Bytes that are not UTF-8, anywhere in a document, make it no document: nothing changes.
TEST (StateCorruption, TextThatIsNotUtf8ChangesNothing)
{
    const std::pair<const char*, std::string> badBytes[] = {
        { "a byte that never starts a character", "\xFF" },
        { "a sequence cut short", "\xC3" },
        { "an overlong form", "\xC0\xAF" },
        { "a surrogate", "\xED\xA0\x80" },
        { "above U+10FFFF", "\xF4\x90\x80\x80" },
        { "a continuation byte alone", "\x80" },
    };
    for (const bool bank : { false, true })
    {
        const auto original = document (bank);
        // Drops the 8-byte header and the trailing zero to get the bare text.
        const std::string text (static_cast<const char*> (original.getData()) + 8, original.getSize() - 9);
        // Both searches find a name that makeDistinct set, which holds non-ASCII characters.
        const auto name = text.find (bank ? "ProgramName5=\"" : "programName=\"");
        ASSERT_NE (name, std::string::npos);
        for (const auto& [what, bytes] : badBytes)
        {
            auto damaged = text;
            // The first quote after the attribute name opens its value, so the bytes go in at the
            // start of the name.
            damaged.insert (text.find ('"', name) + 1, bytes);
            expectNothingChanges (wrapped (damaged), bank, juce::String (bank ? "bank, " : "program, ") + what);
        }
        // Found by a fuzzer: the parser stepped over 0xFF into an entity past the end.
        expectNothingChanges (wrapped ("<Q un=\"\xFF"
                                       "e"),
                              bank, "an attribute cut after 0xFF");
    }
}
