/*
 * Checks the processor's two saved documents. The bank document holds every program's 36 values
 * and name, each attribute suffixed with its program number, and a CurrentProgram attribute when a
 * program other than 0 is current. The program document holds the live values and one programName.
 * Hand-built documents go through wrap, which lays out a 4-byte magic, a 4-byte length, UTF-8 text
 * and a zero byte, and are compared with the output of bankOf and programOf. The tests cover
 * byte-exact earlier saves, bit-exact round trips, fallbacks for missing or unreadable attributes,
 * letter case and rejected data.
 */
#include "ProcessorTestSupport.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// The 36 attribute names with a fresh instance's value texts, in document order.
const char* const freshValues =
    "fOnButton{p}=\"1\" fLeftSelButton{p}=\"0\" fRightSelButton{p}=\"0\" fStereoSelButton{p}=\"1\" "
    "fStereoModeButton{p}=\"1\" fLinkModeButton{p}=\"0\" fPingPongModeButton{p}=\"0\" fPreDelayLeft{p}=\"0\" "
    "fPreDelayRight{p}=\"0\" fDelaySyncButton{p}=\"0\" fDelayTripletButton{p}=\"0\" fDelayDotButton{p}=\"0\" "
    "fDelayLeft{p}=\"0\" fDelayRight{p}=\"0\" fFeedbackLeft{p}=\"0\" fFeedbackRight{p}=\"0\" fPanLeft{p}=\"0\" "
    "fPanRight{p}=\"0\" fFilterOnButton{p}=\"1\" fFilterLPButton{p}=\"1\" fFilterHPButton{p}=\"0\" "
    "fFilterBPButton{p}=\"0\" fFilterOnButtonB{p}=\"1\" fFilterLPButtonB{p}=\"1\" fFilterHPButtonB{p}=\"0\" "
    "fFilterBPButtonB{p}=\"0\" fFilterFreqLeft{p}=\"0\" fFilterResLeft{p}=\"0\" fFilterFreqRight{p}=\"0\" "
    "fFilterResRight{p}=\"0\" fMixLeft{p}=\"0.5\" fMixRight{p}=\"0.5\" fOutputLeft{p}=\"0.5\" "
    "fOutputRight{p}=\"0.5\" fVolDb{p}=\"0\" fMix{p}=\"0.5\"";

juce::MemoryBlock wrap (const juce::String& text)
{
    juce::MemoryBlock block;
    // The length excludes the zero byte appended afterwards, and it is copied in the machine's
    // byte order.
    const auto length = (juce::uint32)text.getNumBytesAsUTF8();
    block.append ("VC2!", 4);
    block.append (&length, 4);
    block.append (text.toRawUTF8(), length);
    block.append ("", 1);
    return block;
}

std::unique_ptr<juce::XmlElement> unwrap (const juce::MemoryBlock& b)
{
    return juce::AudioProcessor::getXmlFromBinary (b.getData(), int (b.getSize()));
}

// Everything a load could change: the bank, the live values, the current program and its name.
struct Snapshot
{
    // Holds the full bytes of both documents plus the current index, so any change to a value, a
    // record or a name shows up.
    explicit Snapshot (QVPluginAudioProcessor& p)
        : bankBytes (bankOf (p))
        , programBytes (programOf (p))
        , current (p.getCurrentProgram())
    {
    }
    bool operator== (const Snapshot& o) const
    {
        return bankBytes == o.bankBytes && programBytes == o.programBytes && current == o.current;
    }
    juce::MemoryBlock bankBytes, programBytes;
    int current;
};

// An instance whose bank, live values and names all differ from the defaults.
void makeDistinct (QVPluginAudioProcessor& p)
{
    // Edits programs 0, 9, …, 126, which is 15 programs. Each value is (prog * 36 + i) / 4608,
    // where 4608 = 128 * 36, so every value is distinct and below 1; program 9 with parameter 0
    // gives 324 / 4608 = 0.0703125. The instance then ends on program 5, which the loop never
    // touched, with one live edit.
    for (int prog = 0; prog < 128; prog += 9)
    {
        p.setCurrentProgram (prog);
        for (int i = 0; i < 36; ++i)
            p.setParameter (i, float (prog * 36 + i) / 4608.0f);
        p.changeProgramName (prog, "P" + juce::String (prog));
    }
    p.setCurrentProgram (5);
    p.setParameter (12, 0.123f);
}

std::vector<float> liveValues (QVPluginAudioProcessor& p)
{
    std::vector<float> v;
    for (int i = 0; i < 36; ++i)
        v.push_back (p.getParameter (i));
    return v;
}

// A program document of 0.66 feedback on the left, named "Dub".
juce::MemoryBlock dubProgram()
{
    // Program 0 is current in a fresh source, so the rename gives the document its name "Dub".
    QVPluginAudioProcessor source;
    source.setParameter (14, 0.66f);
    source.changeProgramName (0, "Dub");
    return programOf (source);
}

bool sameBits (float a, float b)
{
    // Compares raw bits, so -0.0 and 0.0 count as different, which == would treat as equal.
    return std::memcmp (&a, &b, sizeof a) == 0;
}
} // namespace

// What every earlier build saved for an instance left as it came: 128 records of the defaults,
// each named "Default" (a fresh bank now also holds the factory programs).
TEST (StateDocuments, AnEarlierFreshBankLoadsAsItWasAndWritesTheSameBytes)
{
    // Attribute order is Version first, then for each program its 36 values followed by its
    // ProgramName.
    juce::String bankText = "<QV-DELAY_ZT_BANK Version=\"1.1.0\"";
    for (int prog = 0; prog < 128; ++prog)
        bankText << " " << juce::String (freshValues).replace ("{p}", juce::String (prog)) << " ProgramName" << prog
                 << "=\"Default\"";
    bankText << "/>";
    const auto programText = "<QV-DELAY_ZT_PRESET Version=\"1.1.0\" " + juce::String (freshValues).replace ("{p}", "")
        + " programName=\"Default\"/>";

    QVPluginAudioProcessor p;
    const auto earlierBank = wrap (bankText);
    p.setStateInformation (earlierBank.getData(), int (earlierBank.getSize()));
    for (const auto& [actual, text] :
         { std::make_pair (bankOf (p), bankText), std::make_pair (programOf (p), programText) })
    {
        // Compares the text between the 8-byte header and the trailing zero.
        EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (actual.getData()) + 8, int (actual.getSize()) - 9),
                   text);
        EXPECT_EQ (actual, wrap (text));
        juce::uint32 length;
        std::memcpy (&length, static_cast<const char*> (actual.getData()) + 4, 4);
        EXPECT_EQ (length, actual.getSize() - 9);
        EXPECT_EQ (actual[actual.getSize() - 1], 0);
    }
    // 4737 = 1 Version + 128 × (36 values + 1 name); no CurrentProgram attribute is written while
    // program 0 is current. For the program document, 38 = Version + 36 values + programName.
    EXPECT_EQ (unwrap (bankOf (p))->getNumAttributes(), 4737);
    EXPECT_EQ (unwrap (programOf (p))->getNumAttributes(), 38);
    EXPECT_EQ (programOf (p), programOf (*std::make_unique<QVPluginAudioProcessor>())) << "a fresh instance's program";
}

// A VST3 or LV2 preset file holds a program document, which a host hands over as the whole state.
TEST (StateDocuments, AProgramDocumentGivenAsTheStateChangesTheCurrentProgramOnly)
{
    const auto doc = dubProgram();
    QVPluginAudioProcessor p;
    // makeDistinct leaves program 5 current, so only attributes ending in 5 may differ after the
    // load.
    makeDistinct (p);
    const auto before = unwrap (bankOf (p));
    p.setStateInformation (doc.getData(), int (doc.getSize()));
    const auto after = unwrap (bankOf (p));

    ASSERT_EQ (after->getNumAttributes(), before->getNumAttributes());
    const auto programOfAttribute = [] (const juce::String& name)
    {
        // Takes the trailing digits of an attribute name: "fFeedbackLeft12" gives 12, and
        // "Version" or "CurrentProgram" give -1.
        const auto digits = name.substring (name.trimCharactersAtEnd ("0123456789").length());
        return digits.isEmpty() ? -1 : digits.getIntValue();
    };
    for (int a = 0; a < after->getNumAttributes(); ++a)
    {
        const auto name = after->getAttributeName (a);
        ASSERT_EQ (name, before->getAttributeName (a));
        if (programOfAttribute (name) != 5)
            EXPECT_EQ (after->getAttributeValue (a), before->getAttributeValue (a)) << name;
    }
    EXPECT_EQ (p.getCurrentProgram(), 5);
    EXPECT_EQ (p.getProgramName (5), "Dub");
    EXPECT_EQ (p.getCurrentProgramName(), "Dub");
    EXPECT_EQ (p.getParameter (14), 0.66f);
    EXPECT_EQ (p.getProgramValue (5, 14), 0.66f);
}

TEST (StateDocuments, RoundTripsRestoreEveryBitAndName)
{
    // Subnormals, the smallest normal, the largest finite value, negative zero and values that are
    // hard to print exactly. Only k below 13 uses them, which means program 0, parameters 0..12.
    const float specials[] = { 1.0e-45f,    -1.0e-45f,    1.17549435e-38f, 3.4028235e38f, -3.4028235e38f, 1.0e-5f, 0.1f,
                               1.0f / 3.0f, 0.999999940f, 123456.789f,     1.0e-30f,      7.0e-8f,        -0.0f };
    const juce::String names[] = { "Quote \" & <amp> 'x'", u8"Écho süß ñ – 日本", "", "  spaced  ", "tab\tnew\nline" };

    QVPluginAudioProcessor source;
    juce::Random random (42);
    for (int prog = 0; prog < 128; ++prog)
    {
        source.setCurrentProgram (prog);
        for (int i = 0; i < 36; ++i)
        {
            const int k = prog * 36 + i;
            float v = k < int (std::size (specials))
                ? specials[k]
                : random.nextFloat() * std::pow (10.0f, float (random.nextInt (12) - 8));
            source.setParameter (i, v);
        }
        // Names cycle through the five texts with the program number appended, so program 2 gets
        // the empty text and becomes just "2".
        source.changeProgramName (prog, names[prog % int (std::size (names))] + juce::String (prog));
    }
    source.setCurrentProgram (0);

    QVPluginAudioProcessor bankCopy;
    bankCopy.setStateInformation (bankOf (source).getData(), int (bankOf (source).getSize()));
    QVPluginAudioProcessor programCopy;
    programCopy.setCurrentProgramStateInformation (programOf (source).getData(), int (programOf (source).getSize()));

    for (int prog = 0; prog < 128; ++prog)
    {
        EXPECT_EQ (bankCopy.getProgramName (prog), source.getProgramName (prog));
        bankCopy.setCurrentProgram (prog);
        source.setCurrentProgram (prog);
        for (int i = 0; i < 36; ++i)
            ASSERT_TRUE (sameBits (bankCopy.getParameter (i), source.getParameter (i)))
                << prog << "/" << i << ": " << source.getParameter (i) << " became " << bankCopy.getParameter (i);
    }
    source.setCurrentProgram (0);
    for (int i = 0; i < 36; ++i)
        EXPECT_TRUE (sameBits (programCopy.getParameter (i), source.getParameter (i))) << i;
    EXPECT_EQ (programCopy.getCurrentProgramName(), source.getCurrentProgramName());
    bankCopy.setCurrentProgram (0);
    // Both instances are back on program 0, so the whole bank must match byte for byte.
    EXPECT_EQ (bankOf (bankCopy), bankOf (source));
}

TEST (StateDocuments, BankLoadRestoresTheSoundOfTheSavedProgram)
{
    QVPluginAudioProcessor p;
    const auto saved = bankOf (p);
    // This edit comes after the save, so loading the saved bank must undo it.
    p.setParameter (30, 0.9f);
    p.setStateInformation (saved.getData(), int (saved.getSize()));
    EXPECT_EQ (p.getParameter (30), 0.5f) << "a restored project must not keep the values set after saving";
    EXPECT_EQ (bankOf (p), saved);

    // Saved on another program: the document names it, and a fresh instance returns to it.
    p.setCurrentProgram (5);
    p.setParameter (14, 0.7f);
    const auto onFive = bankOf (p);
    // The extra attribute, 4738th and last, appears because program 5 is current.
    EXPECT_EQ (unwrap (onFive)->getNumAttributes(), 4738);
    EXPECT_EQ (unwrap (onFive)->getAttributeName (4737), "CurrentProgram");
    QVPluginAudioProcessor fresh;
    fresh.setStateInformation (onFive.getData(), int (onFive.getSize()));
    EXPECT_EQ (fresh.getCurrentProgram(), 5);
    EXPECT_EQ (fresh.getParameter (14), 0.7f);
    EXPECT_EQ (bankOf (fresh), onFive);

    // A program number that is not one keeps the current program.
    for (const char* bad : { "128", "-1", "abc", "", "4x", "0005" })
    {
        auto xml = unwrap (onFive);
        xml->setAttribute ("CurrentProgram", bad);
        QVPluginAudioProcessor q;
        q.setCurrentProgram (2);
        const auto data = wrap (xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()));
        q.setStateInformation (data.getData(), int (data.getSize()));
        EXPECT_EQ (q.getCurrentProgram(), 2) << bad;
        // Program 2's record comes from the loaded bank, so the live value equals the document's
        // fFeedbackLeft2.
        EXPECT_EQ (q.getParameter (14), q.getProgramValue (2, 14)) << bad;
        EXPECT_EQ (q.getProgramValue (2, 14),
                   static_cast<float> (unwrap (onFive)->getDoubleAttribute ("fFeedbackLeft2")));
    }
}

TEST (StateDocuments, ProgramLoadSetsLiveValuesRecordAndNames)
{
    const auto doc = dubProgram();
    QVPluginAudioProcessor p;
    p.setCurrentProgram (4);
    p.setCurrentProgramStateInformation (doc.getData(), int (doc.getSize()));
    EXPECT_EQ (p.getParameter (14), 0.66f);
    EXPECT_EQ (p.getCurrentProgramName(), "Dub");
    EXPECT_EQ (p.getProgramName (4), "Dub");
    EXPECT_EQ (p.getProgramName (0), "Default");
    p.setCurrentProgram (0);
    p.setCurrentProgram (4);
    EXPECT_EQ (p.getParameter (14), 0.66f) << "the current record was written too";
}

TEST (StateDocuments, MissingAndUnreadableAttributesFallBack)
{
    QVPluginAudioProcessor p;
    p.setParameter (14, 0.3f); // live fFeedbackLeft: the fallback of a missing value
    p.changeProgramName (5, "Renamed");

    // The snapshot is taken while live fFeedbackLeft is 0.3, but the live edits that follow are
    // what the fallbacks use at load time. The missing fFeedbackLeft3 takes 0.35. "letters" reads
    // as 0 and "0.25xyz" as its leading 0.25. The nan, inf and 1e300 values on program 1 (1e300 is
    // beyond float range) fall back to the live 0.2, 0.7 and 0.4. An unknown Version does not
    // block the load.
    auto xml = unwrap (bankOf (p));
    xml->removeAttribute ("fFeedbackLeft3");
    xml->removeAttribute ("ProgramName7");
    xml->setAttribute ("fMixLeft0", "letters");
    xml->setAttribute ("fMixRight0", "0.25xyz");
    xml->setAttribute ("fDelayLeft1", "nan");
    xml->setAttribute ("fDelayRight1", "inf");
    xml->setAttribute ("fPanLeft1", "1e300");
    xml->setAttribute ("fPanRight1", "-1.5"); // finite values outside 0..1 load unchanged
    xml->setAttribute ("Version", "9.9");

    p.setParameter (12, 0.2f);
    p.setParameter (13, 0.7f);
    p.setParameter (16, 0.4f);
    auto data = wrap (xml->toString (juce::XmlElement::TextFormat().singleLine()));
    p.setParameter (14, 0.35f);
    p.setStateInformation (data.getData(), int (data.getSize()));

    const std::tuple<int, int, float> expected[] = {
        { 3, 14, 0.35f }, { 0, 30, 0.0f }, { 0, 31, 0.25f }, { 1, 12, 0.2f },
        { 1, 13, 0.7f },  { 1, 16, 0.4f }, { 1, 17, -1.5f },
    };
    for (const auto& [prog, index, value] : expected)
    {
        p.setCurrentProgram (prog);
        EXPECT_EQ (p.getParameter (index), value) << "program " << prog << " parameter " << index;
    }
    EXPECT_EQ (p.getProgramName (7), "Renamed") << "a missing name falls back to the current program name";

    // The program document: the same fallbacks, and a missing name takes the current name.
    QVPluginAudioProcessor q;
    q.changeProgramName (5, "Five");
    q.setParameter (15, 0.45f);
    auto doc = unwrap (programOf (q));
    // The missing fFeedbackRight keeps the live 0.55, and -inf keeps the live 0.65. The missing
    // name takes the current name "Five", which is then stored into record 0.
    doc->removeAttribute ("programName");
    doc->removeAttribute ("fFeedbackRight");
    doc->setAttribute ("fMixLeft", "-inf");
    data = wrap (doc->toString (juce::XmlElement::TextFormat().singleLine()));
    q.setParameter (15, 0.55f);
    q.setParameter (30, 0.65f);
    q.setCurrentProgramStateInformation (data.getData(), int (data.getSize()));
    EXPECT_EQ (q.getParameter (15), 0.55f);
    EXPECT_EQ (q.getParameter (30), 0.65f);
    EXPECT_EQ (q.getProgramName (0), "Five");
}

TEST (StateDocuments, TagsAndAttributeNamesIgnoreLetterCase)
{
    QVPluginAudioProcessor p;
    // The tag is all lower case and the attribute names are in mixed case, yet both still match.
    const auto bankDoc = wrap ("<qv-delay_zt_bank FMIXLEFT0=\"0.75\" programname2=\"Lower\"/>");
    p.setStateInformation (bankDoc.getData(), int (bankDoc.getSize()));
    EXPECT_EQ (p.getProgramName (2), "Lower");
    p.setCurrentProgram (0);
    EXPECT_EQ (p.getParameter (30), 0.75f);

    const auto programDoc = wrap ("<Qv-Delay_Zt_Preset fmixright=\"0.125\" PROGRAMNAME=\"Mixed\"/>");
    p.setCurrentProgramStateInformation (programDoc.getData(), int (programDoc.getSize()));
    EXPECT_EQ (p.getParameter (31), 0.125f);
    EXPECT_EQ (p.getCurrentProgramName(), "Mixed");
}

TEST (StateDocuments, UnreadableDataChangesNothing)
{
    QVPluginAudioProcessor reference;
    const auto goodBank = bankOf (reference);
    const auto goodProgram = programOf (reference);

    // withLength overwrites the 4-byte length field, and withMagic replaces the magic's fourth
    // byte.
    auto withLength = [] (juce::MemoryBlock b, juce::int32 length)
    {
        std::memcpy (static_cast<char*> (b.getData()) + 4, &length, 4);
        return b;
    };
    auto withMagic = [] (juce::MemoryBlock b)
    {
        static_cast<char*> (b.getData())[3] = '?';
        return b;
    };

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "empty", juce::MemoryBlock() },
        { "8 bytes", juce::MemoryBlock (goodBank.getData(), 8) },
        { "wrong magic bank", withMagic (goodBank) },
        { "wrong magic program", withMagic (goodProgram) },
        { "zero length", withLength (goodBank, 0) },
        { "negative length", withLength (goodBank, -5) },
        { "no element", wrap ("just text, no markup") },
        { "comment only", wrap ("<!-- <QV-DELAY_ZT_BANK fMixLeft0=\"0.1\"/> -->") },
        { "foreign root", wrap ("<SOMETHING_ELSE fMixLeft0=\"0.1\" fMixLeft=\"0.1\"/>") },
        { "bank handed over as program", goodBank },
    };

    for (const auto& [what, data] : cases)
    {
        QVPluginAudioProcessor p;
        makeDistinct (p);
        const Snapshot before (p);
        const auto live = liveValues (p);
        // A good bank is valid for setStateInformation, so the last case goes only through the
        // program loader. Every other case goes through both loaders.
        const bool isBank = juce::String (what) != "bank handed over as program";
        if (isBank)
            p.setStateInformation (data.getData(), int (data.getSize()));
        p.setCurrentProgramStateInformation (data.getData(), int (data.getSize()));
        EXPECT_TRUE (Snapshot (p) == before) << what;
        EXPECT_EQ (liveValues (p), live) << what;
    }
}

TEST (StateDocuments, LengthFieldBeyondTheDataReadsWhatIsThere)
{
    auto data = wrap ("<QV-DELAY_ZT_PRESET fMixLeft=\"0.875\"/>");
    // The length field claims far more bytes than the block holds, yet the text that is actually
    // present still loads.
    const juce::uint32 huge = 0x7fff0000u;
    std::memcpy (static_cast<char*> (data.getData()) + 4, &huge, 4);
    QVPluginAudioProcessor p;
    p.setCurrentProgramStateInformation (data.getData(), int (data.getSize()));
    EXPECT_EQ (p.getParameter (30), 0.875f);
}
