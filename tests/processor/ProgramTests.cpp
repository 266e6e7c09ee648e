#include "ProcessorTestSupport.h"

namespace
{
juce::String programDocumentName (QVPluginAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getCurrentProgramStateInformation (block);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), int (block.getSize()));
    return xml->getStringAttribute ("programName");
}
} // namespace

TEST (Programs, FreshBankHas128DefaultPrograms)
{
    QVPluginAudioProcessor p;
    EXPECT_EQ (p.getNumPrograms(), 128);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ (p.getProgramName (i), "Default");
    EXPECT_EQ (p.getCurrentProgramName(), "Default");
}

TEST (Programs, SelectionCopiesTheRecordAndEditsAreKept)
{
    QVPluginAudioProcessor p;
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
    EXPECT_EQ (p.getParameter (0), 1.0f) << "program 2 keeps its own other values";

    // Selecting the current program again changes nothing.
    juce::MemoryBlock before, after;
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

    for (const int index : { -1, 128, 130, 100000 })
    {
        p.setCurrentProgram (index);
        p.changeProgramName (index, "x");
        EXPECT_EQ (p.getProgramName (index), "");
    }
    juce::MemoryBlock after;
    p.getStateInformation (after);
    EXPECT_EQ (before, after);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getParameter (14), 0.4f);
    EXPECT_EQ (p.getCurrentProgramName(), "Default");
}
