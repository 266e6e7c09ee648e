/*
 * Tests the processor from the host's side and against independently built signal chains: fixed
 * answers to the host, the output of the dry and wet paths, independence from host block size,
 * other channel layouts, non-finite input, the number of blocks a setting takes to reach the
 * engine, the play head's fallback and the sample rate per instance. Most tests use
 * PreparedProcessor, an AnyLayoutProcessor prepared at 64 frames, feed it the noise helper's
 * signal through process, and read the engine's public fields through getEngine.
 */
#include "ProcessorTestSupport.h"

#include "engine/qComb.h"
#include "engine/qLP2p.h"

#include <cmath>
#include <limits>

namespace
{
constexpr int blockSize = 64;

// Prepares in its constructor, so each test starts at the beginning of a stream at the given rate.
struct PreparedProcessor
{
    explicit PreparedProcessor (double rate = 48000.0) { p.prepareToPlay (rate, blockSize); }
    AnyLayoutProcessor p;
};

// The left comb's delay time in seconds after sync, dot and triplet are applied: 0.5 s gives 24000
// samples at 48 kHz.
float delayTimeLeft (const QVPluginAudioProcessor& p)
{
    return p.getEngine().combLeft->delay.delayTime;
}
} // namespace

TEST (ProcessorCore, HostFacingAnswers)
{
    QVPluginAudioProcessor p;
    EXPECT_EQ (p.getName(), "QV-Delay ZT");
    EXPECT_EQ (p.getInputChannelName (0), "1");
    EXPECT_EQ (p.getOutputChannelName (1), "2");
    EXPECT_TRUE (p.isInputChannelStereoPair (5));
    EXPECT_TRUE (p.isOutputChannelStereoPair (0));
    EXPECT_FALSE (p.silenceInProducesSilenceOut());
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.editorWidth, 525);
    EXPECT_EQ (p.editorHeight, 312);
    EXPECT_EQ (p.getTotalNumInputChannels(), 2);
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    // 44100 is the engine's rate before any prepareToPlay.
    EXPECT_EQ (p.getSampleRateOfEngine(), 44100.0f);
}

// What an AAX build would register, from the settings it compiles with: the SDK is not here.
TEST (ProcessorCore, AaxRegistrationIsOneRealTimeStereoPlugInCodedJcaa)
{
    EXPECT_EQ (JucePlugin_AAXDisableAudioSuite, 1);
    EXPECT_EQ (JucePlugin_AAXProductId, 0x715a3032); // 'qZ02'
    EXPECT_EQ (JucePlugin_AAXManufacturerCode, 0x51565f5f); // 'QV__'

    // The AAX client asks for the code of every layout the processor accepts: only stereo.
    QVPluginAudioProcessor p;
    const auto layout = p.getBusesLayout();
    ASSERT_TRUE (p.checkBusesLayoutSupported (layout));
    EXPECT_EQ (
        p.getAAXPluginIDForMainBusConfig (layout.getMainInputChannelSet(), layout.getMainOutputChannelSet(), false),
        0x6a636161); // 'jcaa'
}

TEST (ProcessorAudio, DefaultsGiveHalfDryHalfLowPassed)
{
    // Default mix 0.5 and output 0.5 (gain 1) give half dry and half wet; the comparison is exact,
    // so the expression below keeps the processor's order of operations.
    PreparedProcessor fixture;
    const auto in = noise (2000);
    const auto out = process (fixture.p, in, blockSize);

    // Independent chain: zero delays, no feedback (only the comb's offset), the low-pass at note 127.
    std::atomic<float> rate { 48000.0f };
    for (int side = 0; side < 2; ++side)
    {
        const auto& x = side == 0 ? in.left : in.right;
        const auto& y = side == 0 ? out.left : out.right;
        qComb comb (rate);
        // Default delay and feedback are 0, so the comb only passes the signal on.
        comb.delay.delayTime = 0.0f;
        qLP2p lp (rate);
        // fFilterFreqLeft defaults to 0, and the low-pass note is (1 - 0) * 127 = 127.
        lp.frequency = noteToFrequency (127.0f);
        lp.updateCoefficients();
        for (size_t i = 0; i < x.size(); ++i)
        {
            const float wet = lp.processSample (comb.processSample (x[i]));
            ASSERT_EQ (y[i], 0.5f * x[i] * 1.0f + 0.5f * wet * 1.0f) << "side " << side << " sample " << i;
        }
    }
}

TEST (ProcessorAudio, OutputGainsFollowTheDecibelLaw)
{
    struct Case
    {
        float value;
        float expected;
        float tolerance;
    };
    // The gain is 1.12202^(24v - 12): v = 0 gives about 0.2512, v = 0.5 exactly 1, v = 0.75 about
    // 1.9953, v = 1 about 3.981.
    const Case cases[] = {
        { 0.0f, 0.2512f, 1.0e-4f }, { 0.5f, 1.0f, 0.0f }, { 1.0f, 3.981f, 1.0e-3f }, { 0.75f, 1.9953f, 1.0e-3f }
    };

    for (const auto& c : cases)
    {
        PreparedProcessor fixture;
        setParameters (
            fixture.p,
            { { "fMixLeft", 0.0f }, { "fMixRight", 0.0f }, { "fOutputLeft", c.value }, { "fOutputRight", 0.5f } });
        const auto in = noise (256);
        const auto out = process (fixture.p, in, blockSize);
        // With both mixes at 0 only the dry path sounds, so any one sample gives the gain; every
        // sample must then match it exactly.
        const float gain = out.left[10] / in.left[10];
        EXPECT_NEAR (gain, c.expected, c.tolerance) << "fOutputLeft " << c.value;
        for (size_t i = 0; i < in.left.size(); ++i)
        {
            ASSERT_EQ (out.left[i], in.left[i] * gain);
            // The right output at 0.5 has gain 1 and must pass untouched.
            ASSERT_EQ (out.right[i], in.right[i]);
        }
    }
}

TEST (ProcessorAudio, FullyWetIsTheDelayedSignalTimesTheGain)
{
    PreparedProcessor fixture;
    setParameters (
        fixture.p,
        { { "fMixLeft", 1.0f }, { "fDelayLeft", 0.001f }, { "fFilterOnButton", 0.0f }, { "fOutputLeft", 1.0f } });
    const auto in = noise (1024);
    const auto out = process (fixture.p, in, blockSize);
    // fOutputLeft 1.0 gives 1.12202^12; the filter is off and feedback stays at its default of 0,
    // so the wet path is the delay alone.
    const float gain = std::pow (1.12202f, 12.0f);
    const int d = 48; // 1 ms at 48 kHz
    // The line starts empty, so the first 48 frames of a fully wet output are silent.
    for (int i = 0; i < d; ++i)
        ASSERT_NEAR (out.left[size_t (i)], 0.0f, 1.0e-9f);
    for (size_t i = d; i < in.left.size(); ++i)
        ASSERT_NEAR (out.left[i], in.left[i - d] * gain, 1.0e-6f);
}

TEST (ProcessorAudio, InputSelectionFeedsBothPaths)
{
    struct Case
    {
        float leftSel, rightSel;
        bool expectLeft, expectRight;
    };
    // A non-zero left selection feeds the left input to both sides and wins when both are set; a
    // non-zero right selection alone feeds the right input to both; 0.001 and -0.5 count as set.
    const Case cases[] = {
        { 0.0f, 0.0f, false, false }, // stereo
        { 1.0f, 0.0f, true, false },  { 0.001f, 0.0f, true, false }, { 1.0f, 1.0f, true, false },
        { 0.0f, 1.0f, false, true },  { 0.0f, -0.5f, false, true },
    };

    for (const auto& c : cases)
    {
        PreparedProcessor fixture;
        // Effect off: the output is the selected input whatever mix and output say (the mix of a
        // signal with itself may round in the last bit).
        setParameters (fixture.p,
                       { { "fOnButton", 0.999f },
                         { "fMixLeft", 0.3f },
                         { "fOutputLeft", 0.9f },
                         { "fLeftSelButton", c.leftSel },
                         { "fRightSelButton", c.rightSel } });
        const auto in = noise (300);
        const auto out = process (fixture.p, in, blockSize);
        const auto& expectedLeft = c.expectRight ? in.right : in.left;
        const auto& expectedRight = c.expectLeft ? in.left : in.right;
        for (size_t i = 0; i < in.left.size(); ++i)
        {
            ASSERT_NEAR (out.left[i], expectedLeft[i], 3.0e-8f) << c.leftSel << " " << c.rightSel;
            ASSERT_NEAR (out.right[i], expectedRight[i], 3.0e-8f) << c.leftSel << " " << c.rightSel;
        }
    }
}

// The engine takes long host blocks in several calls: where they are cut must not show in the output.
TEST (ProcessorAudio, HostBlockSizeLeavesEveryBitAlone)
{
    // Settings that give each side its own delay, feedback, filter, pan and mix, so any seam
    // between calls would show.
    const auto busy = [] (QVPluginAudioProcessor& p)
    {
        setParameters (p,
                       { { "fRightSelButton", 1.0f },
                         { "fPreDelayLeft", 0.0005f },
                         { "fDelayLeft", 0.004f },
                         { "fDelayRight", 0.0f },
                         { "fFeedbackLeft", 0.8f },
                         { "fFeedbackRight", 0.5f },
                         { "fPanLeft", 0.3f },
                         { "fFilterHPButton", 1.0f },
                         { "fFilterBPButtonB", 1.0f },
                         { "fFilterOnButtonB", 1.0f },
                         { "fFilterFreqLeft", 0.4f },
                         { "fFilterResRight", 0.7f },
                         { "fMixLeft", 0.8f },
                         { "fMixRight", 0.35f },
                         { "fOutputLeft", 0.6f } });
    };
    const auto in = noise (5000);

    PreparedProcessor reference;
    busy (reference.p);
    const auto expected = process (reference.p, in, blockSize);

    // 255, 256 and 257 sit around the 256-frame chunks the reference model in the update tests
    // feeds its engine; 1 and 5000 are the extremes. The output must equal the 64-frame reference
    // exactly.
    for (const int size : { 1, 255, 256, 257, 1000, 5000 })
    {
        PreparedProcessor fixture;
        busy (fixture.p);
        const auto out = process (fixture.p, in, size);
        EXPECT_EQ (out.left, expected.left) << "blocks of " << size;
        EXPECT_EQ (out.right, expected.right) << "blocks of " << size;
    }
}

TEST (ProcessorAudio, OtherChannelLayoutsPassUntouchedAndStillReadThePlayHead)
{
    // One input to one output, and one input to two outputs: layouts the stereo processor does not
    // take itself.
    const std::pair<int, int> layouts[] = { { 1, 1 }, { 1, 2 } };
    for (const auto& [ins, outs] : layouts)
    {
        AnyLayoutProcessor p;
        TestPlayHead head;
        head.bpm = 90.0;
        head.numerator = 6;
        head.denominator = 8;
        p.setPlayHead (&head);
        p.setPlayConfigDetails (ins, outs, 48000.0, blockSize);
        ASSERT_EQ (p.getTotalNumInputChannels(), ins);
        ASSERT_EQ (p.getTotalNumOutputChannels(), outs);

        const auto in = noise (blockSize);
        const auto out = process (p, in, blockSize);
        // process always passes two channels; the buffer must come back unchanged, while the host
        // position is still read.
        EXPECT_EQ (out.left, in.left);
        EXPECT_EQ (out.right, in.right);
        const auto position = p.getHostPosition();
        EXPECT_EQ (*position.getBpm(), 90.0);
        EXPECT_EQ (position.getTimeSignature()->numerator, 6);
        EXPECT_EQ (position.getTimeSignature()->denominator, 8);
    }
}

TEST (ProcessorAudio, NonFiniteInputLeavesTheWetPathFinite)
{
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };
    for (const float value : bad)
    {
        PreparedProcessor fixture;
        // A 2 ms delay with 0.7 feedback and a resonant band-pass would carry any non-finite value
        // back into the output every 96 frames if it stayed in the wet path.
        setParameters (fixture.p,
                       { { "fDelayLeft", 0.002f },
                         { "fDelayRight", 0.0f },
                         { "fFeedbackLeft", 0.7f },
                         { "fFeedbackRight", 0.7f },
                         { "fFilterBPButton", 1.0f },
                         { "fFilterResLeft", 0.9f } });
        auto in = noise (4096);
        in.left[100] = value;
        in.right[100] = value;
        const auto out = process (fixture.p, in, blockSize);

        // The dry path passes what the host gave; everything after it is finite again.
        EXPECT_FALSE (std::isfinite (out.left[100]));
        for (size_t i = 101; i < out.left.size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (out.left[i])) << i;
            ASSERT_TRUE (std::isfinite (out.right[i])) << i;
        }
    }
}

TEST (ProcessorEngineUpdate, FlagsAndTempoReachTheDelayTimesOneBlockLater)
{
    PreparedProcessor fixture;
    auto& p = fixture.p;
    TestPlayHead head;
    p.setPlayHead (&head);
    const auto block = noise (blockSize);

    // Without sync the delay value reaches the engine in the same block.
    setParameters (p, { { "fDelayLeft", 0.5f } });
    process (p, block, blockSize);
    EXPECT_EQ (delayTimeLeft (p), 0.5f);

    setParameters (p, { { "fDelaySyncButton", 1.0f } });
    process (p, block, blockSize);
    EXPECT_EQ (delayTimeLeft (p), 0.5f) << "the first block after switching sync on still runs free";
    process (p, block, blockSize);
    // One beat at 120 BPM lasts 0.5 s, so an eighth lasts 0.25 s.
    EXPECT_EQ (delayTimeLeft (p), 0.25f) << "1/8 at 120 BPM";

    setParameters (p, { { "fDelayDotButton", 1.0f }, { "fDelayTripletButton", 1.0f } });
    process (p, block, blockSize);
    EXPECT_EQ (delayTimeLeft (p), 0.25f);
    process (p, block, blockSize);
    // Dotted is 1.5 times the plain length: 0.25 * 1.5 = 0.375 s.
    EXPECT_EQ (delayTimeLeft (p), 0.375f) << "dotted wins over triplet";

    // The tempo is read after each block and used by the update after the next.
    head.bpm = 60.0;
    process (p, block, blockSize);
    EXPECT_EQ (delayTimeLeft (p), 0.375f);
    process (p, block, blockSize);
    EXPECT_EQ (delayTimeLeft (p), 0.375f);
    process (p, block, blockSize);
    // The tempo read after the first block reaches the engine in the second update and the delay
    // time in the third: 0.375 * 120 / 60 = 0.75 s.
    EXPECT_EQ (delayTimeLeft (p), 0.75f);

    head.bpm = 0.0;
    process (p, block, blockSize);
    process (p, block, blockSize);
    process (p, block, blockSize);
    // At a tempo of 0 the time is infinite, and the sample count ends at 0.
    EXPECT_TRUE (std::isinf (delayTimeLeft (p)));
    EXPECT_EQ (p.getEngine().combLeft->delay.delaySamples, 0);
}

TEST (ProcessorEngineUpdate, WhatWasSetBeforeAStreamStartsAppliesInItsFirstBlock)
{
    // A fresh stream, and one started again by a new prepare (a host's new rate).
    for (const bool restarted : { false, true })
    {
        PreparedProcessor fixture;
        auto& p = fixture.p;
        TestPlayHead head;
        p.setPlayHead (&head);
        const auto block = noise (blockSize);
        if (restarted)
        {
            process (p, block, blockSize);
            // A new prepare at the same rate starts a new stream, so the first-block handling
            // applies again.
            p.prepareToPlay (48000.0, blockSize);
        }
        head.bpm = 60.0;
        setParameters (p,
                       { { "fDelaySyncButton", 1.0f },
                         { "fDelayDotButton", 1.0f },
                         { "fDelayLeft", 0.5f },
                         { "fPingPongModeButton", 1.0f } });
        process (p, block, blockSize);
        EXPECT_EQ (delayTimeLeft (p), 0.75f) << "dotted 1/8 at the tempo reported with the first block";
        // With ping-pong the left pre-delay is half the left delay: 0.75 / 2 = 0.375 s.
        EXPECT_EQ (p.getEngine().preDelayLeft->delayTime, 0.375f) << "ping-pong from the first block";

        // Within the stream the lags stay.
        setParameters (p, { { "fDelayDotButton", 0.0f } });
        process (p, block, blockSize);
        EXPECT_EQ (delayTimeLeft (p), 0.75f);
        process (p, block, blockSize);
        // Undotted, an eighth at 60 BPM lasts 0.5 s, one block after the change.
        EXPECT_EQ (delayTimeLeft (p), 0.5f);
    }
}

TEST (ProcessorEngineUpdate, PingPongPreDelayFollowsTheLeftDelayOneBlockLater)
{
    PreparedProcessor fixture;
    auto& p = fixture.p;
    const auto block = noise (blockSize);
    process (p, block, blockSize); // within a stream
    setParameters (p,
                   { { "fDelayLeft", 0.4f },
                     { "fPreDelayLeft", 0.1f },
                     { "fPreDelayRight", 0.3f },
                     { "fPingPongModeButton", 1.0f } });
    process (p, block, blockSize);
    EXPECT_EQ (p.getEngine().preDelayLeft->delayTime, 0.1f) << "ping-pong itself arrives one block later";
    process (p, block, blockSize);
    // Half of fDelayLeft 0.4; the right pre-delay drops to 0 whatever fPreDelayRight says.
    EXPECT_EQ (p.getEngine().preDelayLeft->delayTime, 0.2f);
    EXPECT_EQ (p.getEngine().preDelayRight->delayTime, 0.0f);

    setParameters (p, { { "fDelayLeft", 0.8f } });
    process (p, block, blockSize);
    EXPECT_EQ (p.getEngine().preDelayLeft->delayTime, 0.2f);
    process (p, block, blockSize);
    // A new left delay of 0.8 moves the pre-delay to 0.4 one block later.
    EXPECT_EQ (p.getEngine().preDelayLeft->delayTime, 0.4f);
}

TEST (ProcessorEngineUpdate, SettingsOfTheBlockApplyAtOnce)
{
    PreparedProcessor fixture;
    auto& p = fixture.p;
    setParameters (p,
                   { { "fFeedbackLeft", 0.6f },
                     { "fFeedbackRight", 0.3f },
                     { "fPanLeft", 0.25f },
                     { "fPanRight", 0.75f },
                     { "fFilterOnButton", 0.999f },
                     { "fFilterHPButtonB", 1.0f },
                     { "fFilterBPButton", 1.0f },
                     { "fFilterFreqLeft", 0.5f },
                     { "fFilterResRight", 1.0f },
                     { "fOnButton", 0.0f } });
    // One block is enough: none of these settings lags.
    process (p, noise (blockSize), blockSize);
    const auto& e = p.getEngine();
    EXPECT_EQ (e.combLeft->feedback, 0.6f);
    EXPECT_EQ (e.combRight->feedback, 0.3f);
    EXPECT_EQ (e.panLeft, 0.25f);
    EXPECT_EQ (e.panRight, 0.75f);
    EXPECT_FALSE (e.filterOnLeft) << "switches are on only at exactly 1.0";
    EXPECT_TRUE (e.filterOnRight);
    EXPECT_TRUE (e.filterHPRight);
    EXPECT_TRUE (e.filterBPLeft);
    EXPECT_TRUE (e.bypass);
    // Frequency 0.5 gives note 63.5 for high- and band-pass and (1 - 0.5) * 127 = 63.5 for the
    // low-pass.
    EXPECT_EQ (e.highPassLeft->frequency, noteToFrequency (0.5f * 127.0f));
    EXPECT_EQ (e.lowPassLeft->frequency, noteToFrequency ((1.0f - 0.5f) * 127.0f));
    // Resonance is 0.95 times the value, computed in double; fFilterResLeft keeps its default of
    // 0.
    EXPECT_EQ (e.bandPassRight->resonance, static_cast<float> (0.95 * 1.0f));
    EXPECT_EQ (e.lowPassLeft->resonance, 0.0f);
}

TEST (ProcessorPlayHead, MissingPositionMeans120BeatsAndFourFour)
{
    // No play head and a play head that reports nothing must give the same fallback.
    for (const bool havePlayHead : { false, true })
    {
        PreparedProcessor fixture;
        TestPlayHead head;
        head.reports = false;
        if (havePlayHead)
            fixture.p.setPlayHead (&head);
        setParameters (fixture.p, { { "fDelaySyncButton", 1.0f }, { "fDelayLeft", 0.7f } });
        // Three blocks let sync reach the delay time.
        for (int i = 0; i < 3; ++i)
            process (fixture.p, noise (blockSize), blockSize);
        const auto position = fixture.p.getHostPosition();
        EXPECT_EQ (*position.getBpm(), 120.0);
        EXPECT_EQ (position.getTimeSignature()->numerator, 4);
        EXPECT_EQ (position.getTimeSignature()->denominator, 4);
        EXPECT_EQ (delayTimeLeft (fixture.p), 0.5f) << "a quarter note at 120 BPM";
    }
}

TEST (ProcessorSampleRate, EachInstanceKeepsItsOwnRate)
{
    PreparedProcessor at48 (48000.0), at96 (96000.0);
    for (auto* p : { &at48.p, &at96.p })
    {
        setParameters (*p, { { "fDelayLeft", 0.5f } });
        process (*p, noise (blockSize), blockSize);
    }
    // 0.5 s is 24000 samples at 48 kHz and 48000 at 96 kHz, so the two live instances do not share
    // a rate.
    EXPECT_EQ (at48.p.getEngine().combLeft->delay.delaySamples, 24000);
    EXPECT_EQ (at96.p.getEngine().combLeft->delay.delaySamples, 48000);
}

TEST (ProcessorSampleRate, RatesThatAreNotPositiveFiniteNumbersAreIgnored)
{
    PreparedProcessor fixture (96000.0);
    // Zero, a negative rate, NaN, infinity and 1e300 each leave the 96 kHz of the first prepare in
    // place.
    for (const double rate :
         { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1.0e300 })
    {
        fixture.p.prepareToPlay (rate, blockSize);
        EXPECT_EQ (fixture.p.getSampleRateOfEngine(), 96000.0f) << rate;
    }
    process (fixture.p, noise (blockSize), blockSize);
    // The filter coefficients computed after the rejected rates must still be finite.
    EXPECT_TRUE (std::isfinite (fixture.p.getEngine().lowPassLeft->a0));
}
