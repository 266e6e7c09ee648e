#pragma once

// The artwork's palette and type scale: light panel, recessed light displays, greys for
// everything that moves, one warm accent for pointers and marks.

#include <juce_graphics/juce_graphics.h>

namespace qv::artwork::style
{
using juce::Colour;

// DejaVu capitals are 1493 of the 2384 font units that JUCE counts as the font's height.
constexpr float capHeightRatio = 1493.0f / 2384.0f;
constexpr float fontHeightForCaps (float capHeight)
{
    return capHeight / capHeightRatio;
}

inline const Colour frame { 0xff1d2023 };
inline const Colour frameLine { 0xff3d4247 };
inline const Colour faceTop { 0xffe6e7e9 };
inline const Colour faceBottom { 0xffd8dadd };
inline const Colour faceHighlight { 0xfff4f5f6 };

inline const Colour panel { 0xffeaecee };
inline const Colour panelEdge { 0xffbcc1c6 };
inline const Colour panelShadow { 0x30ffffff };
inline const Colour panelHighlight { 0xfff9fafa };

inline const Colour screen { 0xfff5f6f7 };
inline const Colour screenEdge { 0xff9ca2a8 };
inline const Colour screenShade { 0xffdde1e4 };
inline const Colour screenRule { 0xffe2e5e8 };
inline const Colour graphFrame { 0xffb4bac0 };

inline const Colour caption { 0xff363b40 };
inline const Colour captionSoft { 0xff7d838a };
inline const Colour scale { 0xff9da3a9 };

// The editor draws its arrows and filter shapes in this grey; the pictures match it.
inline const Colour graphic { 0xff96999c };
inline const Colour ink { 0xff5b6066 };
inline const Colour inkDark { 0xff383d42 };
inline const Colour accent { 0xffe0782f };

inline const Colour dim { 0xff8f949a };
inline const Colour switchBox { 0xff858a90 };
inline const Colour switchText { 0xfff7f8f9 };
inline const Colour well { 0xffdadde0 };
inline const Colour wellEdge { 0xffb9bec4 };
inline const Colour wellShadow { 0xffc9cdd1 };
inline const Colour labelField { 0xfff7f8f9 };
inline const Colour legendBox { 0xff9ba0a6 };
inline const Colour groupWell { 0xffe1e4e7 };

inline const Colour knobTop { 0xfffdfdfd };
inline const Colour knobBottom { 0xffd3d6da };
inline const Colour knobOutline { 0xff6b7177 };
inline const Colour knobRim { 0xffa7adb3 };
inline const Colour socketTop { 0xffc3c8cd };
inline const Colour socketBottom { 0xffdfe2e5 };

inline const Colour nameplateText { 0xffeceef0 };
inline const Colour nameplateSoft { 0xff9aa1a8 };

inline const Colour aboutTop { 0xff2c3034 };
inline const Colour aboutBottom { 0xff1f2225 };
inline const Colour aboutEdge { 0xff41474d };
inline const Colour aboutText { 0xfff1f3f5 };
inline const Colour aboutSoft { 0xff9ea5ac };
inline const Colour aboutLink { 0xffd7dbe0 };
inline const Colour aboutFaint { 0xff656c73 };
} // namespace qv::artwork::style
