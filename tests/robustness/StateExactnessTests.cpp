// Every value a host or the editor can set comes back exactly from both state documents, and a
// document written after a restore is the very document that was restored.
#include "AudioChecks.h"
#include "TestSeed.h"
#include "tests/processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

namespace
{
juce::String randomName (std::mt19937_64& random)
{
    const char* const pieces[] = { "Dub", "\"quoted\"", " & ", "<tag>", "'", u8"Écho süß", u8"日本",
                                   "\t",  "\n",         "  ",  "",      "x", "0",          "-1" };
    juce::String name;
    for (auto n = random() % 5; n > 0; --n)
        name << juce::String::fromUTF8 (pieces[random() % std::size (pieces)]);
    return name;
}

bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

// Values and names everywhere, and then a random program current.
void randomState (QVPluginAudioProcessor& p, std::mt19937_64& random)
{
    for (int program = 0; program < QVPluginAudioProcessor::numPrograms; ++program)
    {
        p.setCurrentProgram (program);
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            p.setParameter (i, randomFiniteValue (random));
        p.changeProgramName (program, randomName (random));
    }
    p.setCurrentProgram (int (random() % QVPluginAudioProcessor::numPrograms));
}
} // namespace

TEST (StateExactness, EveryParameterComesBackFromBothDocuments)
{
    std::mt19937_64 random (testSeed());
    QVPluginAudioProcessor p;
    int restores = 0;

    for (int round = 0; round < 3; ++round)
    {
        p.setCurrentProgram (int (random() % QVPluginAudioProcessor::numPrograms));
        for (int i = 0; i < ParameterTable::numParameters; ++i)
        {
            auto* parameter = p.getParameters()[i];
            const float saved = randomFiniteValue (random);
            // Both ways in: host automation, and the editor's notifying setter.
            if (random() % 2 == 0)
                p.setParameter (i, saved);
            else
                parameter->setValueNotifyingHost (saved);
            const auto bank = bankOf (p);
            const auto program = programOf (p);

            for (const bool fromBank : { true, false })
            {
                SCOPED_TRACE (testing::Message() << ParameterTable::entries[size_t (i)].name << " = " << saved
                                                 << " from the " << (fromBank ? "bank" : "program") << " document");
                parameter->setValueNotifyingHost (sameBits (saved, 0.25f) ? 0.75f : 0.25f);
                if (fromBank)
                    p.setStateInformation (bank.getData(), int (bank.getSize()));
                else
                    p.setCurrentProgramStateInformation (program.getData(), int (program.getSize()));
                ++restores;

                ASSERT_TRUE (sameBits (p.getParameter (i), saved)) << "came back as " << p.getParameter (i);
                ASSERT_TRUE (sameBits (parameter->getValue(), saved))
                    << "the host's object shows " << parameter->getValue();
                ASSERT_TRUE (bankOf (p) == bank) << "the bank written after the restore differs";
                ASSERT_TRUE (programOf (p) == program) << "the program written after the restore differs";
            }
        }
    }
    std::printf ("[  FIGURES ] %d states restored, one parameter changed before each\n", restores);
}

TEST (StateExactness, WritingAfterARestoreGivesTheRestoredBytes)
{
    std::mt19937_64 random (testSeed());
    int restores = 0;

    for (int state = 0; state < 12; ++state)
    {
        QVPluginAudioProcessor source;
        randomState (source, random);
        const auto bank = bankOf (source);
        const auto program = programOf (source);

        // Into a fresh instance, and into one that holds a state of its own. A bank saved on
        // program 0 names no program, and loading it keeps the program that is current: the
        // instance holding a state of its own is then on program 0 as well.
        QVPluginAudioProcessor fresh, used;
        randomState (used, random);
        if (source.getCurrentProgram() == 0)
            used.setCurrentProgram (0);

        for (auto* target : { &fresh, &used })
        {
            SCOPED_TRACE (testing::Message()
                          << "state " << state
                          << (target == &fresh ? " into a fresh instance" : " into a used instance"));
            target->setStateInformation (bank.getData(), int (bank.getSize()));
            EXPECT_TRUE (bankOf (*target) == bank);
            target->setCurrentProgramStateInformation (program.getData(), int (program.getSize()));
            EXPECT_TRUE (programOf (*target) == program);
            restores += 2;
        }
    }
    std::printf ("[  FIGURES ] %d states restored and written again\n", restores);
}
