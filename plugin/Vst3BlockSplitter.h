/*
 * Declares a VST3 component object that implements the five interfaces a host asks of an audio
 * component, and holds the wrapped component's own pointer for each of them in Parts. The
 * constructor and destructor are private, so objects come only from wrap, and only the class's own
 * members can delete them. Their lifetime follows the atomic reference count under the usual
 * FUnknown rules. The count, the active flag and preparedBlockSize are atomics, so calls arriving
 * on the host's different threads may read and write them without a lock. Block splitting is a
 * single template, processInPieces, shared by 32- and 64-bit processing.
 */
#pragma once

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <atomic>

// Stands in front of JUCE's VST3 component, which copies every block into buffers of the largest
// size the host announced (7.0.5 writes past them when a host sends more). Larger blocks reach it
// in pieces of that size; every other call passes straight through.
class Vst3BlockSplitter final : public Steinberg::Vst::IComponent,
                                public Steinberg::Vst::IAudioProcessor,
                                public Steinberg::Vst::IUnitInfo,
                                public Steinberg::Vst::IConnectionPoint,
                                public Steinberg::Vst::IProcessContextRequirements
{
public:
    // Takes over the caller's reference to the component and answers for it with the interface asked for.
    static Steinberg::tresult wrap (Steinberg::Vst::IComponent* component, Steinberg::FIDString interfaceId,
                                    void** obj);

    // Under FUnknown rules, a successful query writes a pointer that carries its own reference,
    // and the caller must release that reference once.
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID interfaceId, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    // Returns the count left after the decrement; a host must not touch the object once this
    // returns zero.
    Steinberg::uint32 PLUGIN_API release() override;

    // IPluginBase
    Steinberg::tresult PLUGIN_API initialize (Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;

    // IComponent
    Steinberg::tresult PLUGIN_API getControllerClassId (Steinberg::TUID classId) override;
    Steinberg::tresult PLUGIN_API setIoMode (Steinberg::Vst::IoMode mode) override;
    Steinberg::int32 PLUGIN_API getBusCount (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir) override;
    Steinberg::tresult PLUGIN_API getBusInfo (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                              Steinberg::int32 index, Steinberg::Vst::BusInfo& bus) override;
    Steinberg::tresult PLUGIN_API getRoutingInfo (Steinberg::Vst::RoutingInfo& inInfo,
                                                  Steinberg::Vst::RoutingInfo& outInfo) override;
    Steinberg::tresult PLUGIN_API activateBus (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                               Steinberg::int32 index, Steinberg::TBool state) override;
    // In the VST3 call order, setupProcessing comes while the component is inactive, then
    // setActive(true), then setProcessing(true) before any process call.
    Steinberg::tresult PLUGIN_API setActive (Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setState (Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API getState (Steinberg::IBStream* state) override;

    // IAudioProcessor
    Steinberg::tresult PLUGIN_API setBusArrangements (Steinberg::Vst::SpeakerArrangement* inputs,
                                                      Steinberg::int32 numIns,
                                                      Steinberg::Vst::SpeakerArrangement* outputs,
                                                      Steinberg::int32 numOuts) override;
    Steinberg::tresult PLUGIN_API getBusArrangement (Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                                                     Steinberg::Vst::SpeakerArrangement& arr) override;
    Steinberg::tresult PLUGIN_API canProcessSampleSize (Steinberg::int32 symbolicSampleSize) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    // ProcessSetup::maxSamplesPerBlock carries the largest block size the class comment speaks of,
    // so this is where the host announces it.
    Steinberg::tresult PLUGIN_API setupProcessing (Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::tresult PLUGIN_API setProcessing (Steinberg::TBool state) override;
    // ProcessData::numSamples gives the block's length, and symbolicSampleSize says whether its
    // buffers hold 32- or 64-bit samples, the two cases a Sample template can cover.
    Steinberg::tresult PLUGIN_API process (Steinberg::Vst::ProcessData& data) override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override;

    // IUnitInfo
    Steinberg::int32 PLUGIN_API getUnitCount() override;
    Steinberg::tresult PLUGIN_API getUnitInfo (Steinberg::int32 unitIndex, Steinberg::Vst::UnitInfo& info) override;
    Steinberg::int32 PLUGIN_API getProgramListCount() override;
    Steinberg::tresult PLUGIN_API getProgramListInfo (Steinberg::int32 listIndex,
                                                      Steinberg::Vst::ProgramListInfo& info) override;
    Steinberg::tresult PLUGIN_API getProgramName (Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                                  Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API getProgramInfo (Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                                  Steinberg::Vst::CString attributeId,
                                                  Steinberg::Vst::String128 attributeValue) override;
    Steinberg::tresult PLUGIN_API hasProgramPitchNames (Steinberg::Vst::ProgramListID listId,
                                                        Steinberg::int32 programIndex) override;
    Steinberg::tresult PLUGIN_API getProgramPitchName (Steinberg::Vst::ProgramListID listId,
                                                       Steinberg::int32 programIndex, Steinberg::int16 midiPitch,
                                                       Steinberg::Vst::String128 name) override;
    Steinberg::Vst::UnitID PLUGIN_API getSelectedUnit() override;
    Steinberg::tresult PLUGIN_API selectUnit (Steinberg::Vst::UnitID unitId) override;
    Steinberg::tresult PLUGIN_API getUnitByBus (Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                                Steinberg::int32 busIndex, Steinberg::int32 channel,
                                                Steinberg::Vst::UnitID& unitId) override;
    Steinberg::tresult PLUGIN_API setUnitProgramData (Steinberg::int32 listOrUnitId, Steinberg::int32 programIndex,
                                                      Steinberg::IBStream* data) override;

    // IConnectionPoint
    Steinberg::tresult PLUGIN_API connect (Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API disconnect (Steinberg::Vst::IConnectionPoint* other) override;
    Steinberg::tresult PLUGIN_API notify (Steinberg::Vst::IMessage* message) override;

    // IProcessContextRequirements
    Steinberg::uint32 PLUGIN_API getProcessContextRequirements() override;

private:
    // Gathers the wrapped object's pointer for each interface the wrapper forwards to; every
    // member starts null.
    struct Parts
    {
        Steinberg::Vst::IComponent* component = nullptr;
        Steinberg::Vst::IAudioProcessor* processor = nullptr;
        Steinberg::Vst::IUnitInfo* units = nullptr;
        Steinberg::Vst::IConnectionPoint* connection = nullptr;
        Steinberg::Vst::IProcessContextRequirements* requirements = nullptr;

        bool complete() const;
        void release();
    };

    explicit Vst3BlockSplitter (const Parts& wrapped);
    ~Vst3BlockSplitter();

    // pieceSize is the most frames one inner call may carry; for example, with 512 and a
    // 1200-frame block the pieces would be 512, 512 and 176.
    template <typename Sample>
    Steinberg::tresult processInPieces (Steinberg::Vst::ProcessData& data, Steinberg::int32 pieceSize);

    Parts parts;
    // Starts at one, the reference that belongs to whoever created the object.
    std::atomic<Steinberg::uint32> references { 1 };
    // The size JUCE's component last sized its buffers for.
    std::atomic<Steinberg::int32> preparedBlockSize;
    // Starts false because a VST3 component is inactive until the host calls setActive with true.
    std::atomic<bool> active { false };
};
