// A host restoring state on a thread of its own while the audio runs and the editor is open on the
// message thread: built under ThreadSanitizer too (scripts/sanitizer-tests.sh).
#include "RunningAudio.h"
#include "TestSeed.h"
#include "editor/QVPluginAudioProcessorEditor.h"
#include "processor/QVPluginAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace
{
struct Documents
{
    juce::MemoryBlock bank, program;
};

// A state with values within 0..1 everywhere and a program other than the first current.
Documents randomDocuments (std::mt19937_64& random)
{
    QVPluginAudioProcessor source;
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    for (int program = 0; program < QVPluginAudioProcessor::numPrograms; program += 7)
    {
        source.setCurrentProgram (program);
        for (int i = 0; i < ParameterTable::numParameters; ++i)
            source.setParameter (i, random() % 3 == 0 ? float (random() % 2) : unit (random));
        source.changeProgramName (program, "State " + juce::String (int (random() % 1000)));
    }
    // Not program 0: a bank saved on it names no program, and loading it keeps the current one.
    source.setCurrentProgram (1 + int (random() % (QVPluginAudioProcessor::numPrograms - 1)));
    Documents d;
    source.getStateInformation (d.bank);
    source.getCurrentProgramStateInformation (d.program);
    return d;
}

class NotificationCount final : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++count; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { }
    std::atomic<int> count { 0 };
};
} // namespace

TEST (BackgroundRestore, WhileTheAudioRunsAndTheEditorIsOpen)
{
    ASSERT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
    std::mt19937_64 random (testSeed());
    std::vector<Documents> documents;
    for (int k = 0; k < 6; ++k)
        documents.push_back (randomDocuments (random));
    const auto last = randomDocuments (random);

    QVPluginAudioProcessor p;
    p.prepareToPlay (48000.0, 64);
    NotificationCount host;
    p.addListener (&host);
    auto editor = std::make_unique<QVPluginAudioProcessorEditor> (p);

    RunningAudio audio (p, 64);
    constexpr int iterations = 20;
    std::atomic<int> restores { 0 };
    std::thread restorer (
        [&]
        {
            for (int k = 0; k < iterations; ++k)
            {
                const auto& d = documents[size_t (k) % documents.size()];
                p.setStateInformation (d.bank.getData(), int (d.bank.getSize()));
                p.setCurrentProgramStateInformation (d.program.getData(), int (d.program.getSize()));
                // Hosts save on such threads too.
                juce::MemoryBlock saved;
                p.getStateInformation (saved);
                restores += 2;
            }
            // The program document renames the current program, so it goes first: the bank then
            // brings every name back, and the pair leaves exactly the state they were saved from.
            p.setCurrentProgramStateInformation (last.program.getData(), int (last.program.getSize()));
            p.setStateInformation (last.bank.getData(), int (last.bank.getSize()));
            restores += 2;
        });

    // The editor's refresh and painting, on the message thread, for as long as the restores go on.
    int ticks = 0;
    for (bool more = true; more; ++ticks)
    {
        more = restores.load() < 2 * iterations + 2;
        editor->timerCallback();
        if (ticks % 8 == 0)
            editor->createComponentSnapshot (editor->getLocalBounds());
        juce::Thread::sleep (1);
    }
    restorer.join();
    editor->timerCallback();

    juce::MemoryBlock bank, program;
    p.getStateInformation (bank);
    p.getCurrentProgramStateInformation (program);
    EXPECT_TRUE (bank == last.bank) << "the last bank restored is not what the instance holds";
    EXPECT_TRUE (program == last.program) << "the last program restored is not what the instance holds";
    for (size_t k = 0; k < QVPluginAudioProcessorEditor::watchedParameters.size(); ++k)
        EXPECT_EQ (editor->lastValues[k], p.getParameter (QVPluginAudioProcessorEditor::watchedParameters[k]))
            << "the editor does not show parameter " << QVPluginAudioProcessorEditor::watchedParameters[k];
    EXPECT_EQ (audio.samplesNotFinite(), 0);
    EXPECT_GT (host.count.load(), 0) << "the host heard of no restored value";

    editor.reset();
    p.removeListener (&host);
    std::printf ("[  FIGURES ] %d states restored on a background thread; %lld blocks of 64 meanwhile; %d editor "
                 "refreshes\n",
                 restores.load(), audio.blocks(), ticks);
}
