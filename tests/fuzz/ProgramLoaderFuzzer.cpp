// Any bytes as a current-program document, on a program past the factory ones: hosts restore a
// program's state into whichever program is current.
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
    p.setCurrentProgram (50);
    p.setCurrentProgramStateInformation (data, static_cast<int> (size));

    if (QVPluginAudioProcessor::readDocument (data, static_cast<int> (size), false) == nullptr)
    {
        Fuzz::check (Fuzz::isUntouched (p) && p.getCurrentProgram() == 50, "a refused program changed the state");
        return 0;
    }
    Fuzz::check (p.getCurrentProgram() == 50, "loading a program changed the current program");
    Fuzz::check (Fuzz::allFinite (p), "a program brought in a value that is not finite");
    for (int i = 0; i < ParameterTable::numParameters; ++i)
        Fuzz::check (Fuzz::sameBits (p.getParameter (i), p.getProgramValue (50, i)),
                     "the live values and the current program's differ");
    Fuzz::checkProgramRoundTrip (p);
    return 0;
}
