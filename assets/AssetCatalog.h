#pragma once

// The 26 editor images: file name, frame geometry and transparency, in the order in which
// they are compiled into the program (the index is stable; assets/CMakeLists.txt keeps the
// same order). Each is drawn at two densities: 1x in assets/, and 2x, for screens with two
// physical pixels per logical one, in assets/2x/ under the same name, with the same frames
// each twice as wide and high. Shared by the artwork generator, the accessor and the tests;
// no JUCE here.

#include <cstddef>

namespace qv::assets
{
enum class Layout
{
    single, // one picture
    twoState, // frame 0 off, frame 1 on
    strip // frames 0 .. N of one control
};

struct AssetInfo
{
    const char* file;
    int width;
    int frameHeight;
    int frameCount;
    Layout layout;
    bool opaque; // otherwise the background around the drawn parts is transparent

    constexpr int height() const noexcept { return frameHeight * frameCount; }
    constexpr int lastFrame() const noexcept { return frameCount - 1; }
};

// Image pixels per logical pixel, along each axis.
enum class Density : int
{
    single = 1,
    twice = 2
};

inline constexpr Density densities[] = { Density::single, Density::twice };

constexpr int scaleOf (Density density) noexcept
{
    return static_cast<int> (density);
}

// Where the images of a density lie, relative to assets/.
constexpr const char* folderOf (Density density) noexcept
{
    return density == Density::single ? "" : "2x/";
}

enum Index : int
{
    feedbackLoopRight = 0,
    wetDryBarLeft = 1,
    modeLegend = 2,
    filterHpButton = 3,
    pingPongButton = 4,
    inputBracket = 5,
    wetDryBarRight = 6,
    noteSelectorKnob = 7,
    filterOnButton = 8,
    panNeedleLeft = 9,
    outputSpeaker = 10,
    stereoButton = 11,
    feedbackLoopLeft = 12,
    syncButton = 13,
    linkPanelBackground = 14,
    filterLpButton = 15,
    linkButton = 16,
    spareKnob = 17,
    rotaryKnob = 18,
    mainBackground = 19,
    panNeedleRight = 20,
    aboutPanel = 21,
    powerButton = 22,
    tripletButton = 23,
    stereoInputBox = 24,
    dottedButton = 25,
};

inline constexpr AssetInfo catalog[] = {
    { "feedback_loop_right.png", 60, 60, 64, Layout::strip, false },
    { "wet_dry_bar_left.png", 60, 60, 64, Layout::strip, false },
    { "mode_legend.png", 58, 19, 3, Layout::strip, true },
    { "filter_hp_button.png", 14, 11, 2, Layout::twoState, false },
    { "pingpong_button.png", 56, 11, 2, Layout::twoState, false },
    { "input_bracket.png", 22, 19, 2, Layout::twoState, false },
    { "wet_dry_bar_right.png", 60, 60, 64, Layout::strip, false },
    { "note_selector_knob.png", 32, 31, 7, Layout::strip, false },
    { "filter_on_button.png", 14, 11, 2, Layout::twoState, false },
    { "pan_needle_left.png", 70, 37, 64, Layout::strip, false },
    { "output_speaker.png", 60, 61, 52, Layout::strip, false },
    { "stereo_button.png", 56, 11, 2, Layout::twoState, false },
    { "feedback_loop_left.png", 60, 60, 64, Layout::strip, false },
    { "sync_button.png", 20, 11, 2, Layout::twoState, false },
    { "link_panel_background.png", 421, 112, 1, Layout::single, true },
    { "filter_lp_button.png", 14, 11, 2, Layout::twoState, false },
    { "link_button.png", 56, 11, 2, Layout::twoState, false },
    { "spare_knob.png", 32, 31, 64, Layout::strip, false },
    { "rotary_knob.png", 32, 31, 64, Layout::strip, false },
    { "main_background.png", 525, 312, 1, Layout::single, true },
    { "pan_needle_right.png", 70, 37, 65, Layout::strip, false },
    { "about_panel.png", 502, 249, 1, Layout::single, true },
    { "power_button.png", 44, 19, 2, Layout::twoState, false },
    { "triplet_button.png", 8, 8, 2, Layout::twoState, false },
    { "stereo_input_box.png", 10, 10, 2, Layout::twoState, false },
    { "dotted_button.png", 8, 8, 2, Layout::twoState, false },
};

inline constexpr std::size_t assetCount = sizeof (catalog) / sizeof (catalog[0]);
static_assert (assetCount == 26);
static_assert (catalog[mainBackground].width == 525 && catalog[mainBackground].height() == 312);
static_assert (catalog[panNeedleRight].height() == 2405 && catalog[outputSpeaker].height() == 3172);
} // namespace qv::assets
