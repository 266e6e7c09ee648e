// Any bytes as the state a host hands back from a saved project or a preset file.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    Fuzz::initialiseFramework();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return -1;
    QVPluginAudioProcessor p;
    p.setStateInformation (data, static_cast<int> (size));

    // A program document is taken as the current program (preset files hold one); anything else
    // changes nothing.
    if (QVPluginAudioProcessor::readDocument (data, static_cast<int> (size), true) == nullptr
        && QVPluginAudioProcessor::readDocument (data, static_cast<int> (size), false) == nullptr)
    {
        Fuzz::check (Fuzz::isUntouched (p) && p.getCurrentProgram() == 0, "a refused bank changed the state");
        return 0;
    }
    // The loader takes in only finite values, whatever the document says.
    Fuzz::check (Fuzz::allFinite (p), "a bank brought in a value that is not finite");
    Fuzz::checkRoundTrips (p);
    return 0;
}
