// The VST3 entry point. JUCE's own (renamed qvJuceGetPluginFactory by the build) makes the
// factory; hosts get it through ours, which puts a Vst3BlockSplitter in front of each component.

#include "Vst3BlockSplitter.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <atomic>
#include <cstring>

using namespace Steinberg;

extern "C" IPluginFactory* PLUGIN_API qvJuceGetPluginFactory();

namespace
{
class SplittingFactory final : public IPluginFactory3
{
public:
    // Takes over a reference to JUCE's factory.
    explicit SplittingFactory (IPluginFactory3* framework)
        : inner (framework)
    {
    }

    tresult PLUGIN_API queryInterface (const TUID interfaceId, void** obj) override
    {
        // IPluginFactory3 derives from IPluginFactory2, IPluginFactory and FUnknown, so one cast
        // answers all four IDs; any other ID gets kNoInterface and a null pointer.
        for (const auto* known : { &FUnknown::iid, &IPluginFactory::iid, &IPluginFactory2::iid, &IPluginFactory3::iid })
        {
            if (FUnknownPrivate::iidEqual (interfaceId, *known))
            {
                *obj = static_cast<IPluginFactory3*> (this);
                addRef();
                return kResultOk;
            }
        }
        *obj = nullptr;
        return kNoInterface;
    }

    uint32 PLUGIN_API addRef() override { return ++references; }

    uint32 PLUGIN_API release() override;

    tresult PLUGIN_API getFactoryInfo (PFactoryInfo* info) override { return inner->getFactoryInfo (info); }
    int32 PLUGIN_API countClasses() override { return inner->countClasses(); }
    tresult PLUGIN_API getClassInfo (int32 index, PClassInfo* info) override
    {
        return inner->getClassInfo (index, info);
    }
    tresult PLUGIN_API getClassInfo2 (int32 index, PClassInfo2* info) override
    {
        return inner->getClassInfo2 (index, info);
    }
    tresult PLUGIN_API getClassInfoUnicode (int32 index, PClassInfoW* info) override
    {
        return inner->getClassInfoUnicode (index, info);
    }
    tresult PLUGIN_API setHostContext (FUnknown* context) override { return inner->setHostContext (context); }

    tresult PLUGIN_API createInstance (FIDString cid, FIDString interfaceId, void** obj) override
    {
        // Classes outside the audio-effect category, such as a controller, and calls without an
        // out pointer go to JUCE's factory unwrapped.
        if (! isComponentClass (cid) || obj == nullptr)
            return inner->createInstance (cid, interfaceId, obj);

        *obj = nullptr;
        void* component = nullptr;
        // Asks for IComponent whatever the host wanted, since wrap takes over exactly that
        // reference and then answers for the requested interface itself.
        const auto result = inner->createInstance (cid, Vst::IComponent::iid.toTUID(), &component);
        // A failure returns JUCE's result with *obj already null.
        if (result != kResultOk || component == nullptr)
            return result;
        return Vst3BlockSplitter::wrap (static_cast<Vst::IComponent*> (component), interfaceId, obj);
    }

private:
    ~SplittingFactory() { inner->release(); }

    bool isComponentClass (FIDString cid)
    {
        if (cid == nullptr)
            return false;
        // A cid that matches no class counts as not a component.
        for (int32 i = 0; i < inner->countClasses(); ++i)
        {
            PClassInfo info {};
            if (inner->getClassInfo (i, &info) == kResultOk && FUnknownPrivate::iidEqual (info.cid, cid))
                return std::strcmp (info.category, kVstAudioEffectClass) == 0;
        }
        return false;
    }

    IPluginFactory3* inner;
    std::atomic<uint32> references { 1 };
};

// One factory for the whole library while hosts hold it, as JUCE keeps its own.
SplittingFactory* factory = nullptr;

// Clearing the shared pointer before deleting makes the next GetPluginFactory build a new factory
// instead of returning a freed one.
uint32 PLUGIN_API SplittingFactory::release()
{
    const auto remaining = --references;
    if (remaining == 0)
    {
        if (factory == this)
            factory = nullptr;
        delete this;
    }
    return remaining;
}
} // namespace

extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
    // Each host call adds a reference, to be balanced by one release.
    if (factory != nullptr)
    {
        factory->addRef();
        return factory;
    }

    auto* framework = qvJuceGetPluginFactory();
    if (framework == nullptr)
        return nullptr;
    void* newest = nullptr;
    // A successful query adds its own reference, so the one qvJuceGetPluginFactory handed out is
    // released at once. The queried reference is the one SplittingFactory keeps and releases in
    // its destructor.
    const auto found = framework->queryInterface (IPluginFactory3::iid, &newest);
    framework->release();
    if (found != kResultOk)
        return nullptr;
    // The new factory's count of one is the reference this call returns.
    factory = new SplittingFactory (static_cast<IPluginFactory3*> (newest));
    return factory;
}
