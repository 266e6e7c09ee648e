/*
 * Checks the processor's program bank. A fresh instance holds 128 programs: the slots covered by
 * the factory table carry its names and values, and every other slot carries the default values
 * under the name "Default". Selecting a program loads its stored record into the live parameters,
 * and edits made while it is current are still there when it is selected again. A rename sets that
 * slot's name and also the name written into the program document. Indices outside 0..127 change
 * nothing.
 */
#include "ProcessorTestSupport.h"
#include "processor/FactoryProgramTable.h"

namespace
{
// Reads the "programName" attribute of the current program document. The parsed element is
// dereferenced without a null check, so the processor must return a document that parses.
juce::String programDocumentName (QVPluginAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getCurrentProgramStateInformation (block);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), int (block.getSize()));
    return xml->getStringAttribute ("programName");
}
} // namespace

TEST (Programs, FreshBankHoldsDefaultThenTheFactoryPrograms)
{
    QVPluginAudioProcessor p;
    EXPECT_EQ (p.getNumPrograms(), 128);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getCurrentProgramName(), "Default");
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ (p.getParameter (i), ParameterTable::entries[size_t (i)].defaultValue) << "the default sound, " << i;

    for (int prog = 0; prog < 128; ++prog)
    {
        // k is the slot's offset into the factory table. A negative offset, or one at or past
        // numPrograms, means a default slot.
        const int k = prog - FactoryProgramTable::firstProgram;
        const bool factory = k >= 0 && k < FactoryProgramTable::numPrograms;
        // Index 0 only keeps the reference valid for default slots, where entry is never read.
        const auto& entry = FactoryProgramTable::entries[factory ? size_t (k) : 0];
        // The name is built from data() and size(), so the table's names need no terminating zero.
        EXPECT_EQ (p.getProgramName (prog), factory ? juce::String (entry.name.data(), entry.name.size()) : "Default")
            << prog;
        for (int i = 0; i < 36; ++i)
            EXPECT_EQ (p.getProgramValue (prog, i),
                       factory ? entry.values[size_t (i)] : ParameterTable::entries[size_t (i)].defaultValue)
                << prog << ", " << i;
    }
    EXPECT_EQ (FactoryProgramTable::entries[0].name, "Slapback");
}

TEST (Programs, SelectionCopiesTheRecordAndEditsAreKept)
{
    QVPluginAudioProcessor p;
    // All 36 edits land on program 3 and must survive the switch to program 2 and back.
    p.setCurrentProgram (3);
    for (int i = 0; i < 36; ++i)
        p.setParameter (i, 0.01f * float (i));
    p.setCurrentProgram (2);
    p.setParameter (30, 0.8f);
    p.setCurrentProgram (3);
    EXPECT_EQ (p.getCurrentProgram(), 3);
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ (p.getParameter (i), 0.01f * float (i)) << i;

    p.setCurrentProgram (2);
    EXPECT_EQ (p.getParameter (30), 0.8f);
    // Only index 30 was edited on program 2, so its other values stay as stored, such as 1.0 at
    // index 0.
    EXPECT_EQ (p.getParameter (0), 1.0f) << "program 2 keeps its own other values";

    // Selecting the current program again changes nothing.
    juce::MemoryBlock before, after;
    // Comparing whole state documents catches any change, not just the change to parameter 30.
    p.getStateInformation (before);
    p.setCurrentProgram (2);
    p.getStateInformation (after);
    EXPECT_EQ (before, after);
    EXPECT_EQ (p.getParameter (30), 0.8f);
}

TEST (Programs, RenamesAndTheCurrentProgramName)
{
    QVPluginAudioProcessor p;
    p.changeProgramName (5, "Tape Echo");
    EXPECT_EQ (p.getProgramName (5), "Tape Echo");
    EXPECT_EQ (p.getProgramName (0), "Default");
    EXPECT_EQ (p.getCurrentProgram(), 0);
    // Program 5 was renamed while program 0 was current, yet the document carries the new name.
    EXPECT_EQ (programDocumentName (p), "Tape Echo") << "the last name given, whichever program got it";

    p.setCurrentProgram (9);
    EXPECT_EQ (p.getCurrentProgramName(), "Tape Echo") << "selection leaves the name alone";
    EXPECT_EQ (programDocumentName (p), "Tape Echo");
}

TEST (Programs, IndicesOutsideTheBankAreIgnored)
{
    QVPluginAudioProcessor p;
    p.setParameter (14, 0.4f);
    juce::MemoryBlock before;
    p.getStateInformation (before);

    // The list covers one below the range, the first index past it, one further past it and a
    // far-out value.
    for (const int index : { -1, 128, 130, 100000 })
    {
        p.setCurrentProgram (index);
        p.changeProgramName (index, "x");
        EXPECT_EQ (p.getProgramName (index), "");
    }
    juce::MemoryBlock after;
    p.getStateInformation (after);
    // Byte-equal state documents show that no hidden field changed either.
    EXPECT_EQ (before, after);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getParameter (14), 0.4f);
    EXPECT_EQ (p.getCurrentProgramName(), "Default");
}
