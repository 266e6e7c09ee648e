// Valid bank and program documents with their attributes edited: renamed, doubled, dropped,
// given other letter cases, other program numbers and fuzzed numbers and texts. Byte-level
// mutation seldom keeps a document well-formed; this keeps it so, and so reaches the readers of
// the values. Each value the edits wrote as a finite number, and each name they wrote, must come
// back as written where its attribute is the first of its name.
#include "FuzzSupport.h"
#include "processor/StateDocumentWriter.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <map>
#include <optional>
#include <vector>

namespace
{
struct Attribute
{
    juce::String name, value;
    std::optional<float> number; // the value, where an edit wrote it as a finite number
    bool verbatim = false; // a name or text that must be read as it is
    juce::String written; // the value escaped, kept for the seeds' values: escaping is slow
};

struct Document
{
    juce::String tag;
    std::vector<Attribute> attributes;
};

// A value as the framework writes it in an attribute, quotes included.
juce::String escaped (const juce::String& value)
{
    juce::XmlElement single ("x");
    single.setAttribute ("v", value);
    const auto written = single.toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
    return written.fromFirstOccurrenceOf ("=", false, false).dropLastCharacters (2);
}

Document parse (const juce::MemoryBlock& block, bool bank)
{
    auto xml = QVPluginAudioProcessor::readDocument (block.getData(), static_cast<int> (block.getSize()), bank);
    Document document { xml->getTagName(), {} };
    for (int i = 0; i < xml->getNumAttributes(); ++i)
        document.attributes.push_back (
            { xml->getAttributeName (i), xml->getAttributeValue (i), {}, false, escaped (xml->getAttributeValue (i)) });
    return document;
}

// The seeds: a fresh instance's program document, and both documents of an instance with values and
// names set. A bank takes a tenth of a second to write and read here, so one is enough.
const std::vector<std::pair<Document, bool>>& seeds()
{
    static const auto documents = []
    {
        std::vector<std::pair<Document, bool>> list;
        QVPluginAudioProcessor fresh, used;
        for (int program : { 0, 7, 127 })
        {
            used.setCurrentProgram (program);
            for (int i = 0; i < ParameterTable::numParameters; ++i)
                used.setParameter (i, static_cast<float> (i + program) / 200.0f);
            used.changeProgramName (program, juce::String::fromUTF8 (u8"Dub <&> \"Écho\""));
        }
        list.emplace_back (parse (Fuzz::programOf (fresh), false), false);
        list.emplace_back (parse (Fuzz::programOf (used), false), false);
        list.emplace_back (parse (Fuzz::bankOf (used), true), true);
        return list;
    }();
    return documents;
}

// Lower-case attribute name to what it stands for: program (-1 in a program document) and
// parameter index, or the parameter index -1 for a program name.
using Meaning = std::pair<int, int>;
const std::map<juce::String, Meaning>& meanings (bool bank)
{
    static const auto table = [] (bool forBank)
    {
        std::map<juce::String, Meaning> m;
        for (int p = forBank ? 0 : -1; p < (forBank ? QVPluginAudioProcessor::numPrograms : 0); ++p)
        {
            const auto suffix = p < 0 ? juce::String() : juce::String (p);
            for (int i = 0; i < ParameterTable::numParameters; ++i)
            {
                const auto name = ParameterTable::entries[static_cast<size_t> (i)].name;
                m[(juce::String (name.data(), name.size()) + suffix).toLowerCase()] = { p, i };
            }
            m[(forBank ? "programname" + suffix : juce::String ("programname"))] = { p, -1 };
        }
        return m;
    };
    static const auto bankTable = table (true), programTable = table (false);
    return bank ? bankTable : programTable;
}

juce::String fuzzedText (FuzzedDataProvider& in, size_t maxLength)
{
    return Fuzz::nameFromBytes (in.ConsumeRandomLengthString (maxLength));
}

float floatFromBits (std::uint32_t bits)
{
    float v;
    std::memcpy (&v, &bits, sizeof v);
    return v;
}

// A value as some writer or hand might spell it; number is set where it is our own writer's
// spelling of a finite float, which must read back exactly.
void fuzzedValue (FuzzedDataProvider& in, Attribute& attribute)
{
    attribute.written = {};
    attribute.number.reset();
    attribute.verbatim = false;
    const float v = floatFromBits (in.ConsumeIntegral<std::uint32_t>());
    switch (in.ConsumeIntegralInRange (0, 6))
    {
        case 0:
            attribute.value = StateDocumentWriter::numberText (v);
            if (std::isfinite (v))
                attribute.number = v;
            break;
        case 1:
            attribute.value = juce::String (static_cast<double> (v), in.ConsumeIntegralInRange (0, 12));
            break;
        case 2:
        {
            char text[64];
            std::snprintf (text, sizeof text, in.ConsumeBool() ? "%a" : "%.9g", static_cast<double> (v));
            attribute.value = text;
            break;
        }
        case 3:
        {
            static const char* const odd[] = { "",      " ",    "nan",    "-nan", "inf", "-inf", "1e39", "-1e39",
                                               "-0",    "+0.5", " 0.25 ", "0x10", "1,5", ".5",   "5.",   "1e",
                                               "1e-50", "--1",  "0.5abc", "\t1",  "1e+", "+",    "-",    "e5" };
            attribute.value = odd[in.ConsumeIntegralInRange<size_t> (0, std::size (odd) - 1)];
            break;
        }
        default:
            attribute.value = fuzzedText (in, 40);
            attribute.verbatim = true;
            break;
    }
}

juce::String fuzzedName (FuzzedDataProvider& in, bool bank)
{
    const auto& table = meanings (bank);
    auto it = table.begin();
    std::advance (it, in.ConsumeIntegralInRange<size_t> (0, table.size() - 1));
    auto name = it->first;
    switch (in.ConsumeIntegralInRange (0, 5))
    {
        case 0:
            return name.toUpperCase();
        case 1:
        {
            // Program numbers the bank does not have, or spelt with a sign or leading zeros.
            static const char* const suffixes[] = { "128", "-1", "007", "+3", "99999999999", "1.0", "0x1", "" };
            return name.trimCharactersAtEnd ("0123456789")
                + suffixes[in.ConsumeIntegralInRange<size_t> (0, std::size (suffixes) - 1)];
        }
        case 2:
            return in.ConsumeBool() ? "CurrentProgram" : "Version";
        case 3:
        {
            // Any name the element could hold.
            static const char alphabet[] = "abcdefABCDEF0123456789_-.:";
            juce::String made ("f");
            for (auto n = in.ConsumeIntegralInRange (0, 24); n > 0; --n)
                made << juce::String::charToString (alphabet[in.ConsumeIntegralInRange<size_t> (0, 25)]);
            return made;
        }
        default:
            return name;
    }
}

// Written as the framework writes a document: escaped values, one line, no header.
juce::String serialise (const Document& document)
{
    juce::MemoryOutputStream text;
    text << "<" << document.tag;
    for (const auto& attribute : document.attributes)
        text << " " << attribute.name << "="
             << (attribute.written.isEmpty() ? escaped (attribute.value) : attribute.written);
    text << "/>";
    return text.toUTF8();
}

void checkValuesCameBack (QVPluginAudioProcessor& p, const Document& document, bool bank)
{
    const auto& table = meanings (bank);
    std::map<juce::String, bool> seen;
    for (const auto& attribute : document.attributes)
    {
        const auto key = attribute.name.toLowerCase();
        if (seen[key])
            continue;
        seen[key] = true;
        const auto meaning = table.find (key);
        if (meaning == table.end())
            continue;
        const auto [program, index] = meaning->second;
        const int where = program < 0 ? p.getCurrentProgram() : program;
        if (index >= 0 && attribute.number)
            Fuzz::check (Fuzz::sameBits (p.getProgramValue (where, index), *attribute.number),
                         "a finite value did not come back as written");
        if (index < 0 && attribute.verbatim)
            Fuzz::check (p.getProgramName (where) == attribute.value, "a program name did not come back as written");
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    Fuzz::initialiseFramework();
    seeds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in (data, size);
    const auto& [seed, bank] = seeds()[in.ConsumeIntegralInRange<size_t> (0, seeds().size() - 1)];
    auto document = seed;

    for (auto edits = in.ConsumeIntegralInRange (1, 12); edits > 0 && in.remaining_bytes() > 0; --edits)
    {
        auto& list = document.attributes;
        const auto at = in.ConsumeIntegralInRange<size_t> (0, list.empty() ? 0 : list.size() - 1);
        switch (in.ConsumeIntegralInRange (0, 5))
        {
            case 0:
            case 1:
                if (! list.empty())
                    fuzzedValue (in, list[at]);
                break;
            case 2:
                if (! list.empty())
                {
                    list[at].name = fuzzedName (in, bank);
                    list[at].number.reset();
                }
                break;
            case 3:
            {
                Attribute added { fuzzedName (in, bank), {}, {}, false, {} };
                fuzzedValue (in, added);
                list.insert (list.begin() + static_cast<std::ptrdiff_t> (std::min (at, list.size())), added);
                break;
            }
            case 4:
                if (! list.empty())
                    list.erase (list.begin() + static_cast<std::ptrdiff_t> (at));
                break;
            default:
                // The other document's element, or this one's in another letter case.
                document.tag =
                    in.ConsumeBool() ? document.tag.toLowerCase() : (bank ? "QV-DELAY_ZT_PRESET" : "QV-DELAY_ZT_BANK");
                break;
        }
    }

    const auto block = Fuzz::wrap (serialise (document));
    QVPluginAudioProcessor p;
    p.setCurrentProgram (3);
    if (bank)
        p.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    else
        p.setCurrentProgramStateInformation (block.getData(), static_cast<int> (block.getSize()));

    if (QVPluginAudioProcessor::readDocument (block.getData(), static_cast<int> (block.getSize()), bank) != nullptr)
        checkValuesCameBack (p, document, bank);
    Fuzz::check (Fuzz::allFinite (p), "a document brought in a value that is not finite");
    if (bank)
        Fuzz::checkBankRoundTrip (p);
    Fuzz::checkProgramRoundTrip (p);
    return 0;
}
