// JUCE's juce_gui_basics module for 32-bit Windows, compiled in place of JUCE's own translation
// unit (plugin/VstWindowsDll.cmake).
//
// For 32-bit mingw-w64, JUCE 7.0.5 replaces __uuidof with a lookup that takes a type name, but
// mingw's IID_PPV_ARGS, which the accessibility code uses, hands __uuidof an expression;
// __typeof__ takes either, as mingw's own __uuidof does. That code also declares the lookups of
// its COM interfaces inside a nested namespace, which GCC accepts with -fpermissive only (set on
// this file), and then specialises JUCE's lookup as intended.

// The part of juce_core that the redefinition must follow, asked for as JUCE's unit does.
#define JUCE_CORE_INCLUDE_NATIVE_HEADERS 1
#define JUCE_CORE_INCLUDE_COM_SMART_PTR 1
#include <juce_core/juce_core.h>

#include <dxgi.h>

#undef __uuidof
#define __uuidof(x) UUIDGetter<__typeof__ (x)>::get()

// The lookup knows only the interfaces JUCE declares: DXGI's factory, which the editor's display
// code creates, would get a null ID and no factory, and the editor would crash on opening.
namespace juce
{
JUCE_DECLARE_UUID_GETTER (::IDXGIFactory, "7b7166ec-21c7-44ae-b21a-c9ae321ae369")
}

#include <juce_gui_basics/juce_gui_basics.cpp>
