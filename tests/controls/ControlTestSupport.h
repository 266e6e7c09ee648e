#pragma once

// Shared by the control tests: painting components into images without a display, the
// pictures the controls are expected to show, and mouse events delivered to a component.

#include "controls/Assets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>

namespace qv::test
{
// A backdrop for the pictures: opaque, so that what a semi-transparent pixel adds is visible.
inline const juce::Colour backdrop { 0xFF305A78 };

// Paints the component and its children, as its parent would, onto an image of its size that
// starts filled with the given colour.
juce::Image render (juce::Component& c, juce::Colour background = backdrop);

// The same, as on a screen with `scale` physical pixels per logical one: the image is that many
// times the component's size.
juce::Image renderAtScale (juce::Component& c, float scale, juce::Colour background = backdrop);

// Frame k of a strip of frames of the given height.
juce::Image frameOf (const juce::Image& strip, int k, int frameHeight);

// What the plain framework draws: the background, optionally opaque white, then the picture
// the given number of times at the top-left corner.
juce::Image expectedPicture (const juce::Image& picture, int passes, bool overWhite = false,
                             juce::Colour background = backdrop);

// How many pixels differ, compared in the images' own (premultiplied) form; -1 when the sizes do.
int differingPixels (const juce::Image& a, const juce::Image& b);

// Columns and rows that hold any pixel with alpha above zero; empty when there is none.
juce::Rectangle<int> inkBounds (const juce::Image& image);

// A mouse event on the component, with the left button down since downAt.
juce::MouseEvent mouseEventAt (juce::Component& c, juce::Point<int> at, juce::Point<int> downAt, bool dragged);

// Press, drag to `to`, release, through the component's own handlers.
void dragFromTo (juce::Component& c, juce::Point<int> from, juce::Point<int> to);

// A completed mouse click on a button: the state a press on screen leaves, then the release
// over it, which is where the framework clicks.
void click (juce::Button& b);

struct ButtonEvents : juce::Button::Listener
{
    int clicks = 0;
    int stateChanges = 0;
    void buttonClicked (juce::Button*) override { ++clicks; }
    void buttonStateChanged (juce::Button*) override { ++stateChanges; }
};

struct SliderEvents : juce::Slider::Listener
{
    int changes = 0;
    void sliderValueChanged (juce::Slider*) override { ++changes; }
};
} // namespace qv::test
