// The editor as a host shows it: the built VST3 and LV2 binaries open and close their editor in a
// real window, again and again, in the states a host may leave them in. Needs a display.
#include "PluginHost.h"

#include <atomic>
#include <cmath>
#include <thread>

using namespace qvhost;

namespace
{
constexpr int editorWidth = 525;
constexpr int editorHeight = 312;
constexpr int openingsPerState = 25;

// Lets the window system and the plug-in's timers run, as a host's event loop would.
void runEvents (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}

// Noise through the plug-in in host-sized blocks; true when every output sample is finite.
bool processNoise (juce::AudioPluginInstance& p, int blocks, juce::Random& random)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    bool finite = true;
    for (int b = 0; b < blocks; ++b)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (c, i, random.nextFloat() * 0.5f - 0.25f);
        p.processBlock (buffer, midi);
        finite = finite && allFinite (buffer);
    }
    return finite;
}

// A native window with the plug-in's editor in it, as a host's plug-in window.
class EditorWindow final : public juce::DocumentWindow
{
public:
    explicit EditorWindow (juce::AudioProcessorEditor& editor)
        : DocumentWindow ("editor", juce::Colours::black, 0, true)
    {
        setContentNonOwned (&editor, true);
        setTopLeftPosition (40, 40);
        setVisible (true);
    }

    ~EditorWindow() override { clearContentComponent(); }
};

// The X server's window tree: the plug-in's own window must be in it at the editor's size.
juce::String windowTree()
{
    juce::ChildProcess xwininfo;
    if (! xwininfo.start ("xwininfo -root -tree"))
        return {};
    return xwininfo.readAllProcessOutput();
}

class HostedEditor : public ::testing::TestWithParam<Kind>
{
protected:
    void SetUp() override
    {
        instance = Host::get().load (GetParam());
        ASSERT_NE (instance, nullptr);
    }

    // Opens the editor, lets it paint and refresh a few times, and closes it.
    void openAndClose (int times)
    {
        for (int i = 0; i < times; ++i)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr) << "opening " << i;
            {
                EditorWindow window (*editor);
                runEvents (dwellMilliseconds());
                ASSERT_EQ (editor->getWidth(), editorWidth) << "opening " << i;
                ASSERT_EQ (editor->getHeight(), editorHeight) << "opening " << i;
                ASSERT_TRUE (window.isOnDesktop());
            }
            editor.reset();
            ASSERT_EQ (instance->getActiveEditor(), nullptr);
        }
    }

    // After whatever was done to it, the plug-in plays again as before. Released first: a host
    // that is still active at the same rate and size skips preparing.
    void expectItStillPlays()
    {
        instance->releaseResources();
        instance->prepareToPlay (sampleRate, blockSize);
        juce::Random random (7);
        EXPECT_TRUE (processNoise (*instance, 50, random));
    }

    // JUCE 7.0.5's LV2 host crashes in its own message queue when an editor closes 5 to 30 ms
    // after opening, with or without audio and whatever the plug-in; no user closes that fast.
    int dwellMilliseconds() const { return GetParam() == Kind::lv2 ? 100 : 20; }

    std::unique_ptr<juce::AudioPluginInstance> instance;
};

TEST_P (HostedEditor, ShowsItsOwnWindowAtTheEditorSize)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EditorWindow window (*editor);
    runEvents (200);
    const auto size = juce::String (editorWidth) + "x" + juce::String (editorHeight);
    EXPECT_TRUE (windowTree().contains (size)) << "no " << size << " window in the X window tree";
}

// A host that scales its plug-ins' windows (VST3's content scale, LV2's ui:scaleFactor) gets the
// plug-in's window twice as large, with nothing left at the logical size.
TEST_P (HostedEditor, AHostsScaleOfTwoDoublesItsWindow)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->setScaleFactor (2.0f);
    EditorWindow window (*editor);
    runEvents (300);
    const auto tree = windowTree();
    const auto logical = juce::String (editorWidth) + "x" + juce::String (editorHeight);
    const auto doubled = juce::String (2 * editorWidth) + "x" + juce::String (2 * editorHeight);
    EXPECT_TRUE (tree.contains (doubled)) << "no " << doubled << " window in the X window tree:\n" << tree;
    EXPECT_FALSE (tree.contains (logical)) << "a window at " << logical << " is left:\n" << tree;
}

// A hundred openings over the four states a host can leave a plug-in in.
TEST_P (HostedEditor, OpensAndClosesWhilePrepared)
{
    openAndClose (openingsPerState);
    expectItStillPlays();
}

TEST_P (HostedEditor, OpensAndClosesWhileAudioRuns)
{
    std::atomic<bool> running { true };
    std::atomic<bool> finite { true };
    std::atomic<int> blocks { 0 };
    std::thread audio (
        [&]
        {
            juce::Random random (3);
            while (running.load())
            {
                if (! processNoise (*instance, 1, random))
                    finite = false;
                ++blocks;
            }
        });
    openAndClose (openingsPerState);
    running = false;
    audio.join();
    EXPECT_TRUE (finite.load());
    EXPECT_GT (blocks.load(), openingsPerState) << "the audio thread hardly ran";
    expectItStillPlays();
}

TEST_P (HostedEditor, OpensAndClosesAfterReleaseResources)
{
    instance->releaseResources();
    openAndClose (openingsPerState);
    expectItStillPlays();
}

TEST_P (HostedEditor, OpensAndClosesAtZeroRateAndBlockSize)
{
    instance->releaseResources();
    instance->setRateAndBufferSizeDetails (0.0, 0);
    instance->prepareToPlay (0.0, 0);
    openAndClose (openingsPerState);
    expectItStillPlays();
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedEditor, ::testing::Values (Kind::vst3, Kind::lv2),
                          [] (const ::testing::TestParamInfo<Kind>& info)
                          { return std::string (info.param == Kind::vst3 ? "VST3" : "LV2"); });
} // namespace
