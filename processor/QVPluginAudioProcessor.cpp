#include "QVPluginAudioProcessor.h"

#include "../editor/QVPluginAudioProcessorEditor.h"
#include "AttributeLookup.h"
#include "FactoryProgramTable.h"
#include "QVParameter.h"
#include "StateDocumentWriter.h"
#include "Utf8.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace
{
const juce::String bankTag { "QV-DELAY_ZT_BANK" };
const juce::String programTag { "QV-DELAY_ZT_PRESET" };
const juce::String formatVersion { "1.1.0" };
const juce::String currentProgramAttribute { "CurrentProgram" };

bool isOn (float v) noexcept
{
    return v == 1.0f;
}

float outputGain (float v) noexcept
{
    return std::pow (1.12202f, v * 24.0f - 12.0f);
}

std::uint32_t bitsOf (float v) noexcept
{
    std::uint32_t b;
    std::memcpy (&b, &v, sizeof b);
    return b;
}

// The parameters the engine's update reads, and so watches: it reads them through engineInput,
// which takes no other, so that none can be read without being watched.
constexpr std::array<int, 27> engineParameters {
    { ParameterTable::onButton,        ParameterTable::pingPongModeButton, ParameterTable::preDelayLeft,
      ParameterTable::preDelayRight,   ParameterTable::delaySyncButton,    ParameterTable::delayTripletButton,
      ParameterTable::delayDotButton,  ParameterTable::delayLeft,          ParameterTable::delayRight,
      ParameterTable::feedbackLeft,    ParameterTable::feedbackRight,      ParameterTable::panLeft,
      ParameterTable::panRight,        ParameterTable::filterOnButton,     ParameterTable::filterLPButton,
      ParameterTable::filterHPButton,  ParameterTable::filterBPButton,     ParameterTable::filterOnButtonB,
      ParameterTable::filterLPButtonB, ParameterTable::filterHPButtonB,    ParameterTable::filterBPButtonB,
      ParameterTable::filterFreqLeft,  ParameterTable::filterResLeft,      ParameterTable::filterFreqRight,
      ParameterTable::filterResRight,  ParameterTable::outputLeft,         ParameterTable::outputRight }
};

constexpr bool isEngineParameter (int index) noexcept
{
    for (const int p : engineParameters)
        if (p == index)
            return true;
    return false;
}

float floatOf (std::uint32_t bits) noexcept
{
    float v;
    std::memcpy (&v, &bits, sizeof v);
    return v;
}

// A parameter as the engine's last update read it.
template <int parameter, typename Inputs> float engineInput (const Inputs& inputs) noexcept
{
    static_assert (isEngineParameter (parameter), "the engine's update reads only the parameters it watches");
    return floatOf (inputs[static_cast<size_t> (parameter)]);
}

// Frames per engine call: a stretch's buffers live on the audio thread's stack.
constexpr int engineFrames = 256;

} // namespace

QVPluginAudioProcessor::QVPluginAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , hostPosition (defaultPosition())
{
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        liveValues[static_cast<size_t> (i)].store (ParameterTable::entries[static_cast<size_t> (i)].defaultValue,
                                                   std::memory_order_relaxed);

    for (auto& record : programs)
        record = std::make_unique<ProgramRecord>();
    static_assert (FactoryProgramTable::firstProgram + FactoryProgramTable::numPrograms <= numPrograms);
    for (int k = 0; k < FactoryProgramTable::numPrograms; ++k)
        programs[static_cast<size_t> (FactoryProgramTable::firstProgram + k)]->assign (
            FactoryProgramTable::entries[static_cast<size_t> (k)]);

    for (int i = 0; i < ParameterTable::numParameters; ++i)
        addParameter (new QVParameter (*this, i));

    engine = std::make_unique<qDelaySyncCS>();
    setCurrentProgram (0);
    hostPosition.write (defaultPosition());
}

QVPluginAudioProcessor::~QVPluginAudioProcessor()
{
    for (auto& record : programs)
        record.reset();
    engine.reset();
}

juce::AudioPlayHead::PositionInfo QVPluginAudioProcessor::defaultPosition()
{
    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (120.0);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    return info;
}

void QVPluginAudioProcessor::prepareToPlay (double sampleRate, int)
{
    const auto rate = static_cast<float> (sampleRate);

    // Hosts and validators do pass 0; such a rate would make every coefficient NaN.
    if (std::isfinite (rate) && rate > 0.0f)
        engine->globalSampleRate.store (rate, std::memory_order_relaxed);
    streamStarting.store (true, std::memory_order_release);
}

bool QVPluginAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

juce::int32 QVPluginAudioProcessor::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                                    const juce::AudioChannelSet& mainOutputLayout,
                                                                    bool idForAudioSuite) const
{
    constexpr juce::int32 nativeBaseCode = 0x6a636161; // 'jcaa'
    const auto stereo = juce::AudioChannelSet::stereo();
    if (! idForAudioSuite && mainInputLayout == stereo && mainOutputLayout == stereo)
        return nativeBaseCode;
    return juce::AudioProcessor::getAAXPluginIDForMainBusConfig (mainInputLayout, mainOutputLayout, idForAudioSuite);
}

void QVPluginAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    // What was set before a stream starts, and the tempo its first block reports, apply from that
    // block: an offline render must not lose its first echoes to the update's lags, which are for
    // changes within a stream. Three updates settle every setting that depends on another.
    if (streamStarting.exchange (false, std::memory_order_acquire))
    {
        readHostPosition();
        updateEngine();
        updateEngine();
    }
    updateEngine();

    if (getTotalNumInputChannels() == 2 && getTotalNumOutputChannels() == 2 && buffer.getNumChannels() >= 2)
    {
        float* left = buffer.getWritePointer (0);
        float* right = buffer.getWritePointer (1);
        const float gainL = outputGainLeft;
        const float gainR = outputGainRight;

        // The engine takes a stretch of frames per call. Input selection and the mix are read once
        // per stretch: a change of them from another thread within a block takes effect at the
        // next stretch.
        for (int start = 0, n = buffer.getNumSamples(); start < n; start += engineFrames)
        {
            const int frames = std::min (engineFrames, n - start);
            float* const outL = left + start;
            float* const outR = right + start;

            // A left selection feeds the left input to both sides; failing that, a right selection
            // the right input. The selected input is the dry signal too.
            const bool takeLeft = value (ParameterTable::leftSelButton) != 0.0f;
            const bool takeRight = value (ParameterTable::rightSelButton) != 0.0f;
            const float mixL = value (ParameterTable::mixLeft);
            const float mixR = value (ParameterTable::mixRight);
            const float* const dryL = ! takeLeft & takeRight ? outR : outL;
            const float* const dryR = takeLeft ? outL : outR;

            // The engine would zero what is not finite in a pass of its own; here that happens in
            // the copy. Bypassed, it leaves the input as it is.
            const float* wetL = dryL;
            const float* wetR = dryR;
            float engineL[engineFrames], engineR[engineFrames];
            if (! engine->bypass)
            {
                for (int i = 0; i < frames; ++i)
                {
                    engineL[i] = finiteOrZero (dryL[i]);
                    engineR[i] = finiteOrZero (dryR[i]);
                }
                engine->processFiniteBlock (engineL, engineR, frames);
                wetL = engineL;
                wetR = engineR;
            }

            // Every input of a frame is read before its outputs are written: all may be one channel.
            for (int i = 0; i < frames; ++i)
            {
                const float dl = dryL[i], dr = dryR[i], wl = wetL[i], wr = wetR[i];
                outL[i] = (1.0f - mixL) * dl * gainL + mixL * wl * gainL;
                outR[i] = (1.0f - mixR) * dr * gainR + mixR * wr * gainR;
            }
        }
    }

    readHostPosition();
}

void QVPluginAudioProcessor::readHostPosition()
{
    auto info = defaultPosition();

    if (auto* head = getPlayHead())
    {
        if (const auto position = head->getPosition())
        {
            info = *position;

            // A host that omits the tempo or metre is treated like a host without a play head.
            if (! info.getBpm().hasValue())
                info.setBpm (120.0);
            if (! info.getTimeSignature().hasValue())
                info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        }
    }

    hostPosition.write (info);
    hostTempo = static_cast<float> (*info.getBpm());
}

void QVPluginAudioProcessor::updateEngine()
{
    using P = ParameterTable;
    auto& e = *engine;

    // Compared in place, and copied only when something changed: the update then runs on the copy.
    const auto tempo = bitsOf (hostTempo);
    const auto rate = bitsOf (e.globalSampleRate.load (std::memory_order_relaxed));
    std::uint32_t changed = (tempo ^ engineInputs[tempoInput]) | (rate ^ engineInputs[sampleRateInput]);
    // Unrolled, each parameter costs a load and two operations; as a loop, twice that.
#pragma GCC unroll 32
    for (const int index : engineParameters)
        changed |= bitsOf (value (index)) ^ engineInputs[static_cast<size_t> (index)];

    // The delays are set before the switches and the tempo they depend on, and the left pre-delay
    // before the left delay: an update depends on the two before it. So after a change, two more
    // updates run before the engine can be left as it is.
    if (changed != 0)
    {
        for (const int index : engineParameters)
            engineInputs[static_cast<size_t> (index)] = bitsOf (value (index));
        engineInputs[tempoInput] = tempo;
        engineInputs[sampleRateInput] = rate;
        settlingUpdates = 2;
    }
    else if (settlingUpdates == 0)
        return;
    else
        --settlingUpdates;

    const auto& in = engineInputs;
    e.setPreDelayLeft (engineInput<P::preDelayLeft> (in));
    e.setPreDelayRight (engineInput<P::preDelayRight> (in));
    e.setDelayLeft (engineInput<P::delayLeft> (in));
    e.setDelayRight (engineInput<P::delayRight> (in));
    e.combLeft->feedback = engineInput<P::feedbackLeft> (in);
    e.combRight->feedback = engineInput<P::feedbackRight> (in);
    e.syncOn = isOn (engineInput<P::delaySyncButton> (in));
    e.tempo = floatOf (in[tempoInput]);
    e.dotted = isOn (engineInput<P::delayDotButton> (in));
    e.triplet = isOn (engineInput<P::delayTripletButton> (in));
    e.pingPong = isOn (engineInput<P::pingPongModeButton> (in));
    e.filterOnLeft = isOn (engineInput<P::filterOnButton> (in));
    e.filterOnRight = isOn (engineInput<P::filterOnButtonB> (in));
    e.filterLPLeft = isOn (engineInput<P::filterLPButton> (in));
    e.filterLPRight = isOn (engineInput<P::filterLPButtonB> (in));
    e.filterHPLeft = isOn (engineInput<P::filterHPButton> (in));
    e.filterHPRight = isOn (engineInput<P::filterHPButtonB> (in));
    e.filterBPLeft = isOn (engineInput<P::filterBPButton> (in));
    e.filterBPRight = isOn (engineInput<P::filterBPButtonB> (in));
    e.setFiltersLeft (engineInput<P::filterFreqLeft> (in),
                      static_cast<float> (0.95 * engineInput<P::filterResLeft> (in)));
    e.setFiltersRight (engineInput<P::filterFreqRight> (in),
                       static_cast<float> (0.95 * engineInput<P::filterResRight> (in)));

    e.panLeft = engineInput<P::panLeft> (in);
    e.panRight = engineInput<P::panRight> (in);

    if (isOn (engineInput<P::onButton> (in)))
    {
        e.bypass = false;
        outputGainLeft = cachedGainLeft.of (engineInput<P::outputLeft> (in));
        outputGainRight = cachedGainRight.of (engineInput<P::outputRight> (in));
    }
    else
    {
        e.bypass = true;
        outputGainLeft = 1.0f;
        outputGainRight = 1.0f;
    }
}

float QVPluginAudioProcessor::CachedOutputGain::of (float v) noexcept
{
    if (! known || bitsOf (v) != value)
    {
        value = bitsOf (v);
        known = true;
        gain = outputGain (v);
    }
    return gain;
}

const juce::String QVPluginAudioProcessor::getParameterName (int index)
{
    if (! ParameterTable::isValidIndex (index))
        return {};
    const auto name = ParameterTable::entries[static_cast<size_t> (index)].name;
    return juce::String (name.data(), name.size());
}

float QVPluginAudioProcessor::getParameter (int index)
{
    return ParameterTable::isValidIndex (index) ? value (index) : 0.0f;
}

void QVPluginAudioProcessor::setParameter (int index, float newValue)
{
    if (! ParameterTable::isValidIndex (index))
        return;
    const auto i = static_cast<size_t> (index);
    programs[static_cast<size_t> (getCurrentProgram())]->values[i].store (newValue, std::memory_order_relaxed);
    liveValues[i].store (newValue, std::memory_order_relaxed);
}

juce::String QVPluginAudioProcessor::formatValue (float v)
{
    // Exact in double for every float, so ties are real ties and round away from zero.
    const double hundredths = std::round (static_cast<double> (v) * 100.0) + 0.0;
    return juce::String (hundredths / 100.0, 2);
}

const juce::String QVPluginAudioProcessor::getParameterText (int index)
{
    return formatValue (getParameter (index));
}

void QVPluginAudioProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= numPrograms)
        return;
    currentProgram.store (index, std::memory_order_relaxed);
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        setParameter (
            i, programs[static_cast<size_t> (index)]->values[static_cast<size_t> (i)].load (std::memory_order_relaxed));
}

const juce::String QVPluginAudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= numPrograms)
        return {};
    const std::lock_guard<std::mutex> lock (nameLock);
    return programs[static_cast<size_t> (index)]->name;
}

void QVPluginAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    if (index < 0 || index >= numPrograms)
        return;
    const std::lock_guard<std::mutex> lock (nameLock);
    programs[static_cast<size_t> (index)]->name = newName;
    currentProgramName = newName;
}

juce::pointer_sized_int QVPluginAudioProcessor::handleVstManufacturerSpecific (juce::int32 index,
                                                                               juce::pointer_sized_int value, void* ptr,
                                                                               float)
{
    if (index != utf8ProgramNameRequest || ptr == nullptr || value < 0 || value > 4096
        || ! Utf8::isValid (static_cast<const char*> (ptr), static_cast<size_t> (value)))
        return 0;
    changeProgramName (getCurrentProgram(),
                       juce::String::fromUTF8 (static_cast<const char*> (ptr), static_cast<int> (value)));
    return 1;
}

juce::String QVPluginAudioProcessor::getCurrentProgramName() const
{
    const std::lock_guard<std::mutex> lock (nameLock);
    return currentProgramName;
}

void QVPluginAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    StateDocumentWriter document (bankTag);
    document.addText ("Version", formatVersion);
    {
        const std::lock_guard<std::mutex> lock (nameLock);
        for (int p = 0; p < getNumPrograms(); ++p)
        {
            const juce::String suffix (p);
            for (int i = 0; i < ParameterTable::numParameters; ++i)
                document.addNumber (getParameterName (i) + suffix, valueInProgram (p, i));
            document.addText ("ProgramName" + suffix, programs[static_cast<size_t> (p)]->name);
        }
    }
    // Without it a restored project would play program 0's values; readers ignore what they
    // do not ask for, and a bank saved on program 0 stays exactly as it always was.
    if (getCurrentProgram() != 0)
        document.addText (currentProgramAttribute, juce::String (getCurrentProgram()));
    document.writeTo (destData);
}

void QVPluginAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    StateDocumentWriter document (programTag);
    document.addText ("Version", formatVersion);
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        document.addNumber (getParameterName (i), value (i));
    document.addText ("programName", getCurrentProgramName());
    document.writeTo (destData);
}

std::unique_ptr<juce::XmlElement> QVPluginAudioProcessor::readDocument (const void* data, int sizeInBytes, bool bank)
{
    auto xml = readAnyDocument (data, sizeInBytes);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (bank ? bankTag : programTag))
        return {};
    return xml;
}

std::unique_ptr<juce::XmlElement> QVPluginAudioProcessor::readAnyDocument (const void* data, int sizeInBytes)
{
    // The framework's wrapping ("VC2!", the text's length, the text), unwrapped by hand: the
    // framework would hand its parser whatever bytes a host or file holds.
    constexpr juce::uint32 wrappingMagic = 0x21324356;
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != wrappingMagic)
        return {};
    const auto declared = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
    const auto length = juce::jmin (sizeInBytes - 8, declared);
    const auto* text = static_cast<const char*> (data) + 8;
    if (length <= 0 || ! Utf8::isValid (text, static_cast<size_t> (length)))
        return {};
    return juce::parseXML (juce::String::fromUTF8 (text, length));
}

void QVPluginAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // VST3 and LV2 preset files carry one program: applied to the current program, like a VST 2.4
    // program chunk, they leave the rest of the bank alone.
    const auto xml = readAnyDocument (data, sizeInBytes);
    if (xml != nullptr && xml->getTagName().equalsIgnoreCase (bankTag))
        loadBank (*xml);
    else if (xml != nullptr && xml->getTagName().equalsIgnoreCase (programTag))
        loadCurrentProgram (*xml);
}

void QVPluginAudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    if (const auto xml = readDocument (data, sizeInBytes, false))
        loadCurrentProgram (*xml);
}

void QVPluginAudioProcessor::loadBank (juce::XmlElement& xml)
{
    const AttributeLookup attributes (xml);
    {
        const std::lock_guard<std::mutex> lock (nameLock);
        for (int p = 0; p < getNumPrograms(); ++p)
        {
            auto& record = *programs[static_cast<size_t> (p)];
            const juce::String suffix (p);
            for (int i = 0; i < ParameterTable::numParameters; ++i)
                record.values[static_cast<size_t> (i)].store (
                    attributes.number (getParameterName (i) + suffix, value (i)), std::memory_order_relaxed);
            record.name = attributes.text ("ProgramName" + suffix, currentProgramName);
        }
    }

    // A restored project must sound as it was saved: the saved program becomes current again.
    const auto saved = attributes.text (currentProgramAttribute, {});
    const int program = saved.containsOnly ("0123456789") && saved.length() <= 3 ? saved.getIntValue() : -1;
    setCurrentProgram (saved.isNotEmpty() && program >= 0 && program < numPrograms ? program : getCurrentProgram());
    tellHostTheLiveValues();
}

void QVPluginAudioProcessor::loadCurrentProgram (juce::XmlElement& xml)
{
    const AttributeLookup attributes (xml);
    {
        const std::lock_guard<std::mutex> lock (nameLock);
        auto& record = *programs[static_cast<size_t> (getCurrentProgram())];
        for (int i = 0; i < ParameterTable::numParameters; ++i)
        {
            const float v = attributes.number (getParameterName (i), value (i));
            record.values[static_cast<size_t> (i)].store (v, std::memory_order_relaxed);
            liveValues[static_cast<size_t> (i)].store (v, std::memory_order_relaxed);
        }
        record.name = attributes.text ("programName", currentProgramName);
        currentProgramName = record.name;
    }
    tellHostTheLiveValues();
}

void QVPluginAudioProcessor::tellHostTheLiveValues()
{
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        getParameters()[i]->sendValueChangedMessageToListeners (value (i));
}

juce::AudioProcessorEditor* QVPluginAudioProcessor::createEditor()
{
    return new QVPluginAudioProcessorEditor (*this);
}

namespace
{
thread_local QVPluginAudioProcessor* lastCreated = nullptr;
}

QVPluginAudioProcessor* QVPluginAudioProcessor::lastCreatedOnThisThread() noexcept
{
    return lastCreated;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    lastCreated = new QVPluginAudioProcessor();
    return lastCreated;
}
