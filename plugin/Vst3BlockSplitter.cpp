/*
 * Stands in front of JUCE's VST3 component so that a block longer than the size prepared in
 * setupProcessing is processed as consecutive pieces no longer than that size. wrap asks the
 * component for its four other interfaces; with all of them present, a reference-counted
 * Vst3BlockSplitter holds them in Parts and passes each interface call on, and otherwise the host
 * gets the component itself. process either hands a block straight on or cuts it up: buses are
 * pointed at an offset, the process context moves forward, input changes go to the first piece and
 * output queues to the last. setActive tracks activation, so a setup that arrives while active can
 * activate the component again.
 */
#include "Vst3BlockSplitter.h"

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// What JUCE's component sizes its buffers for until the host sets processing up.
constexpr int32 frameworkDefaultBlockSize = 1024;

// Returns the interface with the reference that queryInterface adds, or null where the object
// lacks it; Parts::release gives those references back.
template <typename Interface> Interface* query (FUnknown* object)
{
    void* found = nullptr;
    return object->queryInterface (Interface::iid, &found) == kResultOk ? static_cast<Interface*> (found) : nullptr;
}

// Lets Parts release a set with interfaces missing, as wrap does when the component lacks one.
template <typename Interface> void releaseIfSet (Interface* object)
{
    if (object != nullptr)
        object->release();
}

// Room for more buses and channels than the plug-in has: hosts may send inactive ones too.
constexpr int32 maxBuses = 4;
constexpr int32 maxChannels = 16;

// BusesFrom has fixed arrays, so any block it cannot mirror is refused: a negative count, more
// than four buses, a null array with buses in it, or a bus whose channel count falls outside 0 to
// 16. A count of zero with a null array passes.
bool fitsInPieces (const AudioBusBuffers* buses, int32 count)
{
    if (count < 0 || count > maxBuses || (count > 0 && buses == nullptr))
        return false;
    return std::all_of (buses, buses + count,
                        [] (const AudioBusBuffers& bus)
                        { return bus.numChannels >= 0 && bus.numChannels <= maxChannels; });
}

// The unused pointer argument picks the 32- or 64-bit channel array at compile time; the reference
// lets point replace it.
Sample32**& channelsOf (AudioBusBuffers& bus, Sample32*)
{
    return bus.channelBuffers32;
}

Sample64**& channelsOf (AudioBusBuffers& bus, Sample64*)
{
    return bus.channelBuffers64;
}

// The host's buses, seen from a given frame on.
template <typename Sample> struct BusesFrom
{
    // Copies each host bus, then swaps in this object's own channel array, holding the host's
    // channels moved on by frame: with frame 1024, each channel starts 1024 samples past the
    // host's pointer.
    void point (AudioBusBuffers* from, int32 count, int32 frame)
    {
        for (int32 b = 0; b < count; ++b)
        {
            buses[b] = from[b];
            Sample** source = channelsOf (from[b], static_cast<Sample*> (nullptr));
            // Without buffers of this sample size the copied bus keeps the host's null array.
            if (source == nullptr)
                continue;
            for (int32 c = 0; c < from[b].numChannels; ++c)
                channels[b][c] = source[c] != nullptr ? source[c] + frame : nullptr;
            channelsOf (buses[b], static_cast<Sample*> (nullptr)) = channels[b];
        }
    }

    AudioBusBuffers buses[maxBuses];
    Sample* channels[maxBuses][maxChannels];
};

// The host's position moves on with each piece, as it would have in blocks of that size.
void advance (ProcessContext& context, int32 frames)
{
    // Only positions that move with samples advance. Musical time needs both validity flags and a
    // positive rate, which avoids a division by zero: 512 frames at 48000 Hz and 120 bpm add 512 /
    // 48000 × 120 / 60 ≈ 0.0213 quarter notes.
    context.projectTimeSamples += frames;
    context.continousTimeSamples += frames;
    const auto musicValid = ProcessContext::kProjectTimeMusicValid | ProcessContext::kTempoValid;
    if ((context.state & musicValid) == musicValid && context.sampleRate > 0.0)
        context.projectTimeMusic += frames / context.sampleRate * context.tempo / 60.0;
}
} // namespace

// wrap stands in front only when all five are present.
bool Vst3BlockSplitter::Parts::complete() const
{
    return component != nullptr && processor != nullptr && units != nullptr && connection != nullptr
        && requirements != nullptr;
}

void Vst3BlockSplitter::Parts::release()
{
    releaseIfSet (component);
    releaseIfSet (processor);
    releaseIfSet (units);
    releaseIfSet (connection);
    releaseIfSet (requirements);
}

// Parts hold the caller's reference to the component as well as the queried ones, so wrap takes
// over that reference on either path.
tresult Vst3BlockSplitter::wrap (IComponent* component, FIDString interfaceId, void** obj)
{
    const Parts parts { component, query<IAudioProcessor> (component), query<IUnitInfo> (component),
                        query<IConnectionPoint> (component), query<IProcessContextRequirements> (component) };
    if (! parts.complete())
    {
        // Not the component this stands in front of: the host gets it as it is.
        const auto result = component->queryInterface (interfaceId, obj);
        // The copy exists because parts is const; releasing it gives back each queried reference
        // and the component reference that was passed in.
        Parts (parts).release();
        return result;
    }

    auto* splitter = new Vst3BlockSplitter (parts);
    // queryInterface adds the reference that the host keeps.
    const auto result = splitter->queryInterface (interfaceId, obj);
    splitter->release();
    return result;
}

Vst3BlockSplitter::Vst3BlockSplitter (const Parts& wrapped)
    : parts (wrapped)
    , preparedBlockSize (frameworkDefaultBlockSize)
{
}

Vst3BlockSplitter::~Vst3BlockSplitter()
{
    parts.release();
}

// The five IDs this class implements return this object with a reference added; FUnknown and
// IPluginBase map to IComponent. Any other ID gets the wrapped component's own answer and object.
tresult PLUGIN_API Vst3BlockSplitter::queryInterface (const TUID interfaceId, void** obj)
{
    const auto answer = [obj, this] (auto* self)
    {
        *obj = self;
        addRef();
        return kResultOk;
    };
    if (FUnknownPrivate::iidEqual (interfaceId, FUnknown::iid)
        || FUnknownPrivate::iidEqual (interfaceId, IPluginBase::iid)
        || FUnknownPrivate::iidEqual (interfaceId, IComponent::iid))
        return answer (static_cast<IComponent*> (this));
    if (FUnknownPrivate::iidEqual (interfaceId, IAudioProcessor::iid))
        return answer (static_cast<IAudioProcessor*> (this));
    if (FUnknownPrivate::iidEqual (interfaceId, IUnitInfo::iid))
        return answer (static_cast<IUnitInfo*> (this));
    if (FUnknownPrivate::iidEqual (interfaceId, IConnectionPoint::iid))
        return answer (static_cast<IConnectionPoint*> (this));
    if (FUnknownPrivate::iidEqual (interfaceId, IProcessContextRequirements::iid))
        return answer (static_cast<IProcessContextRequirements*> (this));
    // JUCE's controller finds the processor it shares with the component this way.
    return parts.component->queryInterface (interfaceId, obj);
}

uint32 PLUGIN_API Vst3BlockSplitter::addRef()
{
    return ++references;
}

// The object deletes itself once the last reference goes; remaining is read before that, so
// nothing reads a member afterwards.
uint32 PLUGIN_API Vst3BlockSplitter::release()
{
    const auto remaining = --references;
    if (remaining == 0)
        delete this;
    return remaining;
}

// Example: a setup announcing 0 samples per block reaches JUCE as 1024, so a 3000-sample block
// then comes in pieces of 1024, 1024 and 952. A setup the processor rejects leaves the previous
// piece size in place.
tresult PLUGIN_API Vst3BlockSplitter::setupProcessing (ProcessSetup& setup)
{
    // A host that announces no size still sends blocks; they then come in pieces of the default.
    ProcessSetup announced = setup;
    if (announced.maxSamplesPerBlock < 1)
        announced.maxSamplesPerBlock = frameworkDefaultBlockSize;
    const auto result = parts.processor->setupProcessing (announced);
    if (result == kResultOk)
    {
        preparedBlockSize = announced.maxSamplesPerBlock;
        // VST3 wants a new setup only while inactive, but hosts send one while active, and JUCE's
        // component then prepares nothing: the engine would go on at the old rate.
        if (active)
        {
            // preparedBlockSize has already been updated, so the component is activated again with
            // the new setup.
            parts.component->setActive (false);
            parts.component->setActive (true);
        }
    }
    return result;
}

tresult PLUGIN_API Vst3BlockSplitter::process (ProcessData& data)
{
    // Blocks that fit the prepared size, including empty ones, go on untouched; only longer ones
    // are cut.
    if (data.numSamples < 0)
        return kInvalidArgument;
    const auto pieceSize = preparedBlockSize.load (std::memory_order_relaxed);
    if (data.numSamples <= pieceSize)
        return parts.processor->process (data);
    return data.symbolicSampleSize == kSample64 ? processInPieces<Sample64> (data, pieceSize)
                                                : processInPieces<Sample32> (data, pieceSize);
}

template <typename Sample> tresult Vst3BlockSplitter::processInPieces (ProcessData& data, int32 pieceSize)
{
    if (! fitsInPieces (data.inputs, data.numInputs) || ! fitsInPieces (data.outputs, data.numOutputs))
        return kInvalidArgument;

    BusesFrom<Sample> inputs, outputs;
    // A copy of the host's context, so advancing it leaves the host's own alone; without one,
    // piece keeps the host's null context.
    ProcessContext context {};
    ProcessData piece = data;
    piece.inputs = inputs.buses;
    piece.outputs = outputs.buses;
    if (data.processContext != nullptr)
    {
        context = *data.processContext;
        piece.processContext = &context;
    }

    for (int32 done = 0; done < data.numSamples; done += piece.numSamples)
    {
        // Example: prepared 512 and a block of 1300 gives pieces of 512, 512 and 276, starting at
        // frames 0, 512 and 1024.
        piece.numSamples = std::min (pieceSize, data.numSamples - done);
        inputs.point (data.inputs, data.numInputs, done);
        outputs.point (data.outputs, data.numOutputs, done);
        // JUCE applies a block's parameter changes at its start, so the first piece takes them
        // all; what it reports back goes out once, with the last.
        const bool last = done + piece.numSamples == data.numSamples;
        piece.outputParameterChanges = last ? data.outputParameterChanges : nullptr;
        piece.outputEvents = last ? data.outputEvents : nullptr;

        // An error stops the block there, and the pieces processed so far stay written.
        const auto result = parts.processor->process (piece);
        if (result != kResultOk)
            return result;

        // Later pieces see no input changes or events, so none is applied twice.
        piece.inputParameterChanges = nullptr;
        piece.inputEvents = nullptr;
        advance (context, piece.numSamples);
    }
    return kResultOk;
}

// From here on, each call goes unchanged to the interface in Parts that it belongs to; only
// setupProcessing, process and setActive add anything.
tresult PLUGIN_API Vst3BlockSplitter::initialize (FUnknown* context)
{
    return parts.component->initialize (context);
}

tresult PLUGIN_API Vst3BlockSplitter::terminate()
{
    return parts.component->terminate();
}

tresult PLUGIN_API Vst3BlockSplitter::getControllerClassId (TUID classId)
{
    return parts.component->getControllerClassId (classId);
}

tresult PLUGIN_API Vst3BlockSplitter::setIoMode (IoMode mode)
{
    return parts.component->setIoMode (mode);
}

int32 PLUGIN_API Vst3BlockSplitter::getBusCount (MediaType type, BusDirection dir)
{
    return parts.component->getBusCount (type, dir);
}

tresult PLUGIN_API Vst3BlockSplitter::getBusInfo (MediaType type, BusDirection dir, int32 index, BusInfo& bus)
{
    return parts.component->getBusInfo (type, dir, index, bus);
}

tresult PLUGIN_API Vst3BlockSplitter::getRoutingInfo (RoutingInfo& inInfo, RoutingInfo& outInfo)
{
    return parts.component->getRoutingInfo (inInfo, outInfo);
}

tresult PLUGIN_API Vst3BlockSplitter::activateBus (MediaType type, BusDirection dir, int32 index, TBool state)
{
    return parts.component->activateBus (type, dir, index, state);
}

// active follows only successful calls, so setupProcessing reactivates only a component that is
// really active.
tresult PLUGIN_API Vst3BlockSplitter::setActive (TBool state)
{
    const auto result = parts.component->setActive (state);
    if (result == kResultOk)
        active = state != 0;
    return result;
}

tresult PLUGIN_API Vst3BlockSplitter::setState (IBStream* state)
{
    return parts.component->setState (state);
}

tresult PLUGIN_API Vst3BlockSplitter::getState (IBStream* state)
{
    return parts.component->getState (state);
}

// Processor calls other than setup and process reach JUCE's processor as they are.
tresult PLUGIN_API Vst3BlockSplitter::setBusArrangements (SpeakerArrangement* inputs, int32 numIns,
                                                          SpeakerArrangement* outputs, int32 numOuts)
{
    return parts.processor->setBusArrangements (inputs, numIns, outputs, numOuts);
}

tresult PLUGIN_API Vst3BlockSplitter::getBusArrangement (BusDirection dir, int32 index, SpeakerArrangement& arr)
{
    return parts.processor->getBusArrangement (dir, index, arr);
}

tresult PLUGIN_API Vst3BlockSplitter::canProcessSampleSize (int32 symbolicSampleSize)
{
    return parts.processor->canProcessSampleSize (symbolicSampleSize);
}

uint32 PLUGIN_API Vst3BlockSplitter::getLatencySamples()
{
    return parts.processor->getLatencySamples();
}

tresult PLUGIN_API Vst3BlockSplitter::setProcessing (TBool state)
{
    return parts.processor->setProcessing (state);
}

uint32 PLUGIN_API Vst3BlockSplitter::getTailSamples()
{
    return parts.processor->getTailSamples();
}

// Unit and program queries go to the component's IUnitInfo.
int32 PLUGIN_API Vst3BlockSplitter::getUnitCount()
{
    return parts.units->getUnitCount();
}

tresult PLUGIN_API Vst3BlockSplitter::getUnitInfo (int32 unitIndex, UnitInfo& info)
{
    return parts.units->getUnitInfo (unitIndex, info);
}

int32 PLUGIN_API Vst3BlockSplitter::getProgramListCount()
{
    return parts.units->getProgramListCount();
}

tresult PLUGIN_API Vst3BlockSplitter::getProgramListInfo (int32 listIndex, ProgramListInfo& info)
{
    return parts.units->getProgramListInfo (listIndex, info);
}

tresult PLUGIN_API Vst3BlockSplitter::getProgramName (ProgramListID listId, int32 programIndex, String128 name)
{
    return parts.units->getProgramName (listId, programIndex, name);
}

tresult PLUGIN_API Vst3BlockSplitter::getProgramInfo (ProgramListID listId, int32 programIndex,
                                                      Vst::CString attributeId, String128 attributeValue)
{
    return parts.units->getProgramInfo (listId, programIndex, attributeId, attributeValue);
}

tresult PLUGIN_API Vst3BlockSplitter::hasProgramPitchNames (ProgramListID listId, int32 programIndex)
{
    return parts.units->hasProgramPitchNames (listId, programIndex);
}

tresult PLUGIN_API Vst3BlockSplitter::getProgramPitchName (ProgramListID listId, int32 programIndex, int16 midiPitch,
                                                           String128 name)
{
    return parts.units->getProgramPitchName (listId, programIndex, midiPitch, name);
}

UnitID PLUGIN_API Vst3BlockSplitter::getSelectedUnit()
{
    return parts.units->getSelectedUnit();
}

tresult PLUGIN_API Vst3BlockSplitter::selectUnit (UnitID unitId)
{
    return parts.units->selectUnit (unitId);
}

tresult PLUGIN_API Vst3BlockSplitter::getUnitByBus (MediaType type, BusDirection dir, int32 busIndex, int32 channel,
                                                    UnitID& unitId)
{
    return parts.units->getUnitByBus (type, dir, busIndex, channel, unitId);
}

tresult PLUGIN_API Vst3BlockSplitter::setUnitProgramData (int32 listOrUnitId, int32 programIndex, IBStream* data)
{
    return parts.units->setUnitProgramData (listOrUnitId, programIndex, data);
}

// Messages between component and controller pass through unchanged, with this object's connection
// point standing in for JUCE's.
tresult PLUGIN_API Vst3BlockSplitter::connect (IConnectionPoint* other)
{
    return parts.connection->connect (other);
}

tresult PLUGIN_API Vst3BlockSplitter::disconnect (IConnectionPoint* other)
{
    return parts.connection->disconnect (other);
}

tresult PLUGIN_API Vst3BlockSplitter::notify (IMessage* message)
{
    return parts.connection->notify (message);
}

// The process context the host fills in is the one advance later moves forward, piece by piece.
uint32 PLUGIN_API Vst3BlockSplitter::getProcessContextRequirements()
{
    return parts.requirements->getProcessContextRequirements();
}
