/*
 * Paints every bitmap the editor shows, all in code with JUCE Graphics, at an integer scale chosen
 * by the density. paintAssets fills one image per catalog index; most go through paintStrip, which
 * stacks a control's animation frames vertically and hands each frame its own scaled, shifted and
 * clipped Graphics, so a frame painter draws in its own logical frame coordinates. The face
 * painter takes its positions from the shared layout namespace, so wells, housings and label
 * fields fall under the editor's components, and the link and about panels are cut from or laid
 * over that same face so their edges meet it. Text is drawn as glyph paths from the typefaces in
 * Fonts, so Fonts::load must succeed before any painting. encodePng and paintIcon turn the results
 * into files and a square icon.
 */
#include "ArtworkPainter.h"

#include "ArtworkStyle.h"
#include "assets/AssetCatalog.h"
#include "editor/EditorLayout.h"

#include <cmath>
#include <functional>

namespace qv::artwork
{
using namespace juce;
namespace A = qv::assets;
namespace L = qv::layout;

// Loads the three typefaces from font files in memory and returns the first error message in
// regular, bold, title order, or an empty string.
juce::String Fonts::load (const File& regularFile, const File& boldFile, const File& titleFile)
{
    auto loadOne = [] (const File& file, Typeface::Ptr& into) -> String
    {
        MemoryBlock data;
        // An unreadable file and an empty one fail the same way, before any typeface is built.
        if (! file.loadFileAsData (data) || data.getSize() == 0)
            return "cannot read the font file " + file.getFullPathName();
        into = Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
        // A typeface that cannot be built, or one whose ascent is zero or less, is rejected; such
        // a typeface gives no usable text height.
        if (into == nullptr || into->getAscent() <= 0.0f)
            return "not a usable font: " + file.getFullPathName();
        return {};
    };

    // The braced list runs all three loads before the loop checks them, so a later typeface is
    // still assigned when an earlier one has failed; only the first message is returned.
    for (auto error : { loadOne (regularFile, regular), loadOne (boldFile, bold), loadOne (titleFile, title) })
        if (error.isNotEmpty())
            return error;
    return {};
}

MemoryBlock encodePng (const Image& image)
{
    MemoryBlock block;
    {
        // The inner scope ends the stream before the block is returned: the stream's destructor
        // trims the block to the bytes written. false makes it write from the block's start.
        MemoryOutputStream out (block, false);
        PNGImageFormat().writeImageToStream (image, out);
    }
    return block;
}

namespace
{
// ---------------------------------------------------------------------------------------------
// Drawing helpers

Image blank (int width, int height)
{
    // Always with an alpha channel: JUCE writes such an image as RGBA (colour type 6), also
    // when every pixel is opaque.
    return Image (Image::ARGB, width, height, true, SoftwareImageType());
}

// From here on g takes logical coordinates and draws them `scale` times as large: the shapes are
// drawn at that size, not magnified.
void drawAtScale (Graphics& g, int scale)
{
    // At scale 1 the transform is skipped, since it would change nothing.
    if (scale != 1)
        g.addTransform (AffineTransform::scale ((float)scale));
}

// Frames lie one under another, frame k starting frameHeight logical rows below frame k - 1.
Image paintStrip (const A::AssetInfo& info, int scale, const std::function<void (Graphics&, int)>& paintFrame)
{
    auto image = blank (info.width * scale, info.height() * scale);
    // Each frame gets a fresh Graphics, so the origin shift and the clip of one frame never carry
    // into the next.
    for (int k = 0; k < info.frameCount; ++k)
    {
        Graphics g (image);
        drawAtScale (g, scale);
        // The origin is set after the scale, so it is in logical units: frame 3 with a 32-pixel
        // frame height at scale 2 starts at pixel row 192.
        g.setOrigin (0, k * info.frameHeight);
        // The clip keeps strokes that reach past a frame's edge out of the neighbouring frames.
        g.reduceClipRegion (0, 0, info.width, info.frameHeight);
        paintFrame (g, k);
    }
    return image;
}

// Clockwise from straight up, in degrees, as the knobs turn.
Point<float> polar (Point<float> centre, float radius, float degrees)
{
    // With y growing downward, 0 degrees points up and 90 points right: radius 10 at 90 degrees
    // gives the centre plus (10, 0).
    const auto a = degreesToRadians (degrees);
    return { centre.x + radius * std::sin (a), centre.y - radius * std::cos (a) };
}

Rectangle<float> toFloat (const L::Bounds& b)
{
    return { (float)b.x, (float)b.y, (float)b.w, (float)b.h };
}

Rectangle<float> circle (Point<float> c, float r)
{
    return { c.x - r, c.y - r, 2.0f * r, 2.0f * r };
}

// The font height is derived from the wanted cap height by the style helper; tracking goes in as
// JUCE's extra kerning factor.
Font fontOf (const Typeface::Ptr& typeface, float capHeight, float tracking = 0.0f)
{
    Font f (typeface);
    f.setHeight (style::fontHeightForCaps (capHeight));
    f.setExtraKerningFactor (tracking);
    return f;
}

enum class Align
{
    left,
    centre,
    right
};

// The width is the right edge of the glyphs laid from x = 0, with whitespace counted, so trailing
// spaces widen the text.
float textWidth (const Font& font, const String& text)
{
    GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    return glyphs.getBoundingBox (0, -1, true).getRight();
}

// The baseline lies on a whole pixel so that the caps' horizontal strokes stay crisp.
void drawText (Graphics& g, const Font& font, const String& text, float x, float baseline, Align align, Colour colour)
{
    const float width = textWidth (font, text);
    // centre puts the middle of the text on x and right puts its end there.
    const float left = align == Align::left ? x : align == Align::centre ? x - 0.5f * width : x - width;
    GlyphArrangement glyphs;
    // The left edge is rounded to the nearest half pixel: a centred text 20.3 wide at x = 50
    // starts at 39.85, rounded to 40.0.
    glyphs.addLineOfText (font, text, std::round (left * 2.0f) * 0.5f, baseline);
    Path path;
    // The glyphs are turned into one path and filled, so the text comes out exactly as those glyph
    // outlines at the given colour.
    glyphs.createPath (path);
    g.setColour (colour);
    g.fillPath (path);
}

// Whole-pixel rectangles in logical units, for rules and ticks that should not be smoothed.
void fillPixelRect (Graphics& g, int x, int y, int w, int h, Colour c)
{
    g.setColour (c);
    g.fillRect (x, y, w, h);
}

// A rectangle recessed into the panel: a darker fill, its edge darker along the top.
void paintWell (Graphics& g, Rectangle<float> r, float radius, Colour fill)
{
    // The shadow colour fills the whole shape first; the fill then starts one pixel lower, so only
    // a one-pixel line of shadow shows along the top.
    g.setColour (style::wellShadow);
    g.fillRoundedRectangle (r, radius);
    g.setColour (fill);
    g.fillRoundedRectangle (r.withTrimmedTop (1.0f), radius);
    g.setColour (style::wellEdge);
    // The outline is inset by half its width, so the one-pixel stroke stays inside the rectangle.
    g.drawRoundedRectangle (r.reduced (0.5f), radius, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Knobs

constexpr float knobSweepHalf = 128.0f; // the drag turns 2 x 128 degrees

// A drop shadow, a gradient body, an inner rim ring and an outline, painted in that order so each
// lies over the last.
void paintKnobBody (Graphics& g, Point<float> c, float radius, float outline, Colour outlineColour)
{
    g.setColour (Colours::black.withAlpha (0.22f));
    // The shadow is the body circle moved 0.9 down and 0.3 larger, so it peeks out mostly below.
    g.fillEllipse (circle (c.translated (0.0f, 0.9f), radius + 0.3f));

    g.setGradientFill (ColourGradient (style::knobTop, c.x, c.y - radius, style::knobBottom, c.x, c.y + radius, false));
    g.fillEllipse (circle (c, radius));

    g.setColour (style::knobRim.withAlpha (0.9f));
    // The rim ring sits 0.6 inside the outline's inner edge.
    g.drawEllipse (circle (c, radius - outline - 0.6f), 0.8f);

    g.setColour (outlineColour);
    // The circle is shrunk by half the outline width, so the stroke's outer edge lies on the body
    // radius.
    g.drawEllipse (circle (c, radius - 0.5f * outline), outline);
}

void paintPointer (Graphics& g, Point<float> c, float degrees, float inner, float outer, float halfWidth, Colour colour)
{
    const auto tip = polar (c, outer, degrees);
    const auto base = polar (c, inner, degrees);
    // polar from the origin gives a vector across the pointer, which widens its base to both
    // sides.
    const auto side = polar ({}, halfWidth, degrees + 90.0f);
    Path p;
    p.addTriangle (tip, base + side, base - side);
    g.setColour (colour);
    g.fillPath (p);
}

void paintRotaryKnob (Graphics& g, int frame, int lastFrame, bool strongOutline)
{
    const Point<float> c { 16.0f, 15.5f };
    // Frame 0 maps to -128 degrees and lastFrame to +128; with 63 as lastFrame, frame 32 lands at
    // about 2 degrees, as 64 frames have no exact middle.
    const float degrees = -knobSweepHalf + 2.0f * knobSweepHalf * (float)frame / (float)lastFrame;
    paintKnobBody (g, c, 12.0f, strongOutline ? 2.0f : 1.0f, strongOutline ? style::inkDark : style::knobOutline);

    g.setColour (style::knobRim);
    g.drawEllipse (circle (c, 2.4f), 1.0f);
    paintPointer (g, c, degrees, 3.6f, 10.9f, 1.8f, style::accent);
}

// Seven positions at 45 degrees apart, from lower left over the top to lower right.
void paintNoteSelector (Graphics& g, int frame)
{
    const Point<float> c { 16.0f, 15.5f };
    // Frame 0 is at -135 degrees, frame 3 straight up and frame 6 at +135, so frame must run from
    // 0 to 6.
    const float degrees = -135.0f + 45.0f * (float)frame;
    paintKnobBody (g, c, 10.5f, 1.0f, style::knobOutline);

    // Seven dots at the positions the pointer can take; the one equal to frame is larger and in
    // the accent colour.
    for (int i = 0; i < 7; ++i)
    {
        const bool active = i == frame;
        g.setColour (active ? style::accent : style::graphic);
        g.fillEllipse (circle (polar (c, 14.0f, -135.0f + 45.0f * (float)i), active ? 1.4f : 0.9f));
    }

    paintPointer (g, c, degrees, 2.8f, 9.2f, 2.4f, style::inkDark);
}

// ---------------------------------------------------------------------------------------------
// Display pictures

// Frame 0 of the right-hand strip: the loop at full strength.
void paintFeedbackLoop (Graphics& g, float loopAlpha)
{
    // The forward path is broken where the junction circle and the amplifier triangle sit: 10.4 to
    // 17.6 around the circle at 14, and 22 to 40 across the triangle.
    constexpr float y = 17.0f;
    const Colour line = style::ink;

    Path signal;
    signal.startNewSubPath (3.0f, y);
    signal.lineTo (10.4f, y);
    signal.startNewSubPath (17.6f, y);
    signal.lineTo (22.0f, y);
    signal.startNewSubPath (40.0f, y);
    signal.lineTo (52.0f, y);
    g.setColour (line);
    g.strokePath (signal, PathStrokeType (1.4f));

    Path outHead;
    outHead.addTriangle (57.0f, y, 51.0f, y - 3.2f, 51.0f, y + 3.2f);
    g.fillPath (outHead);

    // Summing junction where the loop comes back.
    g.drawEllipse (circle ({ 14.0f, y }, 3.6f), 1.2f);
    g.fillRect (Rectangle<float> (13.4f, y - 2.0f, 1.2f, 4.0f));
    g.fillRect (Rectangle<float> (12.0f, y - 0.6f, 4.0f, 1.2f));

    Path amp;
    amp.addTriangle (22.0f, y - 8.5f, 22.0f, y + 8.5f, 40.0f, y);
    g.setColour (style::graphic.withAlpha (0.45f));
    g.fillPath (amp);
    g.setColour (line);
    g.strokePath (amp, PathStrokeType (1.3f, PathStrokeType::mitered));

    // Only the return path, its arrowheads and the tap dot take loopAlpha; the forward path and
    // the amplifier keep full strength in every frame.
    const Colour loopColour = line.withMultipliedAlpha (loopAlpha);
    Path loop;
    loop.startNewSubPath (47.0f, y);
    loop.lineTo (47.0f, 43.0f);
    loop.lineTo (14.0f, 43.0f);
    loop.lineTo (14.0f, y + 8.0f);
    // Rounding the corners replaces the square bends of the return path.
    loop = loop.createPathWithRoundedCorners (6.0f);
    g.setColour (loopColour);
    g.strokePath (loop, PathStrokeType (1.8f));

    Path heads;
    heads.addTriangle (14.0f, y + 3.8f, 10.8f, y + 9.0f, 17.2f, y + 9.0f); // into the junction
    heads.addTriangle (27.0f, 43.0f, 32.5f, 39.8f, 32.5f, 46.2f); // flowing back
    // The heads and the tap dot are filled with the loop's faded colour, which is still set.
    g.fillPath (heads);
    g.fillEllipse (circle ({ 47.0f, y }, 1.9f));
}

// fill runs from 0 (empty bar) to 1 (bar full across the 48-pixel inside).
void paintWetDryBar (Graphics& g, float fill)
{
    const Rectangle<float> outer { 4.0f, 15.0f, 52.0f, 30.0f };
    const auto inner = outer.reduced (2.0f);
    // At 0 only the outline is drawn.
    if (fill > 0.0f)
    {
        const float w = inner.getWidth() * fill;
        g.setGradientFill (ColourGradient (style::graphic.brighter (0.12f), 0.0f, inner.getY(),
                                           style::graphic.darker (0.08f), 0.0f, inner.getBottom(), false));
        // The corner radius is at most half the fill width: fill 1/63 gives a width of about 0.76
        // and a radius of about 0.38.
        g.fillRoundedRectangle (inner.withWidth (w), jmin (1.5f, 0.5f * w));
    }
    g.setColour (style::ink);
    g.drawRoundedRectangle (outer.reduced (0.5f), 3.0f, 1.0f);
}

// reach from 0 to 1 sets how far the sound cone reaches from the cone's mouth; the speaker body is
// drawn in every frame.
void paintSpeaker (Graphics& g, float reach)
{
    constexpr float cy = 30.5f;
    const Point<float> mouth { 18.0f, cy };

    // At 0 only the speaker body is drawn.
    if (reach > 0.0f)
    {
        constexpr float spread = 38.0f;
        // Full reach is 33 logical pixels.
        const float radius = 33.0f * reach;
        Path cone;
        // JUCE measures these angles clockwise from straight up, so 90 ± 38 centres the cone on
        // the rightward direction.
        cone.addPieSegment (circle (mouth, radius), degreesToRadians (90.0f - spread),
                            degreesToRadians (90.0f + spread), 0.0f);
        g.setGradientFill (ColourGradient (style::graphic.withAlpha (0.55f), mouth.x, cy,
                                           style::graphic.withAlpha (0.22f), mouth.x + 33.0f, cy, false));
        g.fillPath (cone);

        g.setColour (style::ink.withAlpha (0.55f));
        // A wave every 8 pixels while it stays 1.5 short of the front: at reach 1, radius 33 gives
        // waves at 8, 16 and 24, as 32 is not below 31.5.
        for (float r = 8.0f; r < radius - 1.5f; r += 8.0f)
        {
            Path wave;
            wave.addCentredArc (mouth.x, cy, r, r, 0.0f, degreesToRadians (90.0f - spread + 6.0f),
                                degreesToRadians (90.0f + spread - 6.0f), true);
            g.strokePath (wave, PathStrokeType (1.1f));
        }

        Path front;
        front.addCentredArc (mouth.x, cy, radius, radius, 0.0f, degreesToRadians (90.0f - spread),
                             degreesToRadians (90.0f + spread), true);
        g.setColour (style::ink);
        g.strokePath (front, PathStrokeType (1.3f));
    }

    // The body goes last, over the cone's narrow end at the mouth.
    g.setColour (style::ink);
    g.fillRoundedRectangle (4.0f, cy - 5.0f, 7.0f, 10.0f, 1.2f);
    Path body;
    body.addQuadrilateral (11.0f, cy - 5.0f, 18.0f, cy - 11.0f, 18.0f, cy + 11.0f, 11.0f, cy + 5.0f);
    g.fillPath (body);
}

void paintNeedle (Graphics& g, Point<float> pivot, float degrees, float length)
{
    // The tip lies length from the pivot; the tail lies 4.5 behind it.
    const auto tip = polar (pivot, length, degrees);
    const auto tail = polar (pivot, 4.5f, degrees + 180.0f);
    // The needle is 3 wide at the pivot and narrows to 0.7 of that at the tail.
    const auto side = polar ({}, 1.5f, degrees + 90.0f);
    Path needle;
    needle.startNewSubPath (tip);
    needle.lineTo (pivot + side);
    needle.lineTo (tail + side * 0.7f);
    needle.lineTo (tail - side * 0.7f);
    needle.lineTo (pivot - side);
    needle.closeSubPath();
    g.setColour (style::accent);
    g.fillPath (needle);

    // A dark pivot cap with a screen-coloured dot in its middle, drawn over the needle's root.
    g.setColour (style::inkDark);
    g.fillEllipse (circle (pivot, 3.3f));
    g.setColour (style::screen);
    g.fillEllipse (circle (pivot, 1.1f));
}

// The needle turns from -62 to +62 degrees about its base direction.
constexpr float needleSweepHalf = 62.0f;
constexpr float needleLength = 24.0f;
// Both pivots are in the needle strip's own frame coordinates; the face adds the needle bounds to
// place its scales.
const Point<float> needlePivotLeft { 35.0f, 32.5f }; // bottom centre of the 70 x 37 frame
const Point<float> needlePivotRight { 35.0f, 4.5f }; // top centre

// ---------------------------------------------------------------------------------------------
// Switches

struct Lettering
{
    String text;
    float capHeight;
    float baseline;
    float tracking = 0.0f;
};

// The on frame gets a filled box under the text; the off frame has only dim text, centred across
// the width.
void paintTextSwitch (Graphics& g, const Fonts& fonts, int w, int h, bool on, const Lettering& l, float radius)
{
    if (on)
    {
        g.setColour (style::switchBox);
        g.fillRoundedRectangle (0.0f, 0.0f, (float)w, (float)h, radius);
    }
    drawText (g, fontOf (fonts.bold, l.capHeight, l.tracking), l.text, 0.5f * (float)w, l.baseline, Align::centre,
              on ? style::switchText : style::dim);
}

// frame 0, 1 and 2 show the S, L and P legend, so frame must lie in that range.
void paintModeLegend (Graphics& g, const Fonts& fonts, int frame)
{
    g.fillAll (style::screen);
    const Rectangle<float> box { 0.0f, 0.0f, 58.0f, 19.0f };
    g.setColour (style::legendBox);
    g.fillRoundedRectangle (box.reduced (0.5f), 3.0f);

    const char* letters[] = { "S:", "L:", "P:" };
    // The letter indexes the array directly by frame.
    drawText (g, fontOf (fonts.bold, 8.0f), letters[frame], 6.0f, 14.0f, Align::left, style::switchText);

    g.setColour (style::switchText);
    const PathStrokeType stroke (1.3f);
    // Frames 0 and 1 both draw two overlapping circles; frame 1 adds the arrow.
    if (frame < 2)
    {
        g.drawEllipse (circle ({ 35.0f, 9.5f }, 5.2f), 1.3f);
        g.drawEllipse (circle ({ 43.0f, 9.5f }, 5.2f), 1.3f);
        if (frame == 1)
        {
            Path arrow;
            arrow.addArrow ({ 25.0f, 9.5f, 55.0f, 9.5f }, 1.3f, 5.0f, 4.0f);
            g.setColour (style::legendBox);
            // The box colour first clears a strip of the circles, so the arrow stands apart from
            // them.
            g.fillRect (Rectangle<float> (27.0f, 8.0f, 24.0f, 3.0f)); // a gap where the arrow crosses
            g.setColour (style::switchText);
            g.fillPath (arrow);
        }
    }
    else
    {
        // Two channels apart, their lower edges crossing over to the other side.
        const Point<float> a { 32.0f, 7.5f }, b { 47.0f, 7.5f };
        constexpr float r = 4.3f;
        g.drawEllipse (circle (a, r), 1.3f);
        g.drawEllipse (circle (b, r), 1.3f);
        Path cross;
        // From the lower right of the left circle (150 degrees) and the lower left of the right
        // one (210), each line ends under the other circle, so the two lines cross.
        cross.startNewSubPath (polar (a, r, 150.0f));
        cross.lineTo (42.5f, 16.5f);
        cross.startNewSubPath (polar (b, r, 210.0f));
        cross.lineTo (36.5f, 16.5f);
        g.strokePath (cross, stroke);
    }
}

// ---------------------------------------------------------------------------------------------
// The face

struct FaceGeometry
{
    // Display windows and the lower columns share their left and right edges.
    static constexpr int infoLeft = 11, infoRight = 85;
    // Columns, dividers and the screen split are in the face's logical pixels; the layout's
    // positions must fall inside these frames.
    static constexpr int screenLeft = 89, screenRight = 514;
    static constexpr int screenTop = 11, screenBottom = 124;
    static constexpr int columnsTop = 128, columnsBottom = 261;
    static constexpr int faceBottom = 264;
    static constexpr int channelSplitY = 73; // upper half: left channel, lower half: right channel

    // Column frames: delay, feedback, pan, filter (frequency and resonance), dry/wet, output.
    static constexpr int columnEdges[6][2] = { { 89, 145 },  { 149, 205 }, { 209, 265 },
                                               { 269, 385 }, { 389, 445 }, { 449, 514 } };
    // Each divider sits in the middle of the 4-pixel gap between two column frames, as 147 between
    // 145 and 149.
    static constexpr int screenDividers[5] = { 147, 207, 267, 387, 447 };
};
using G = FaceGeometry;

// A darker edge, then the screen inset by one pixel, then a gradient over the top 5 pixels fading
// to transparent.
void paintScreen (Graphics& g, Rectangle<float> r)
{
    g.setColour (style::screenEdge);
    g.fillRoundedRectangle (r, 3.5f);
    g.setColour (style::screen);
    g.fillRoundedRectangle (r.reduced (1.0f), 2.5f);
    // A soft shade under the top edge makes the window read as set into the panel.
    g.setGradientFill (ColourGradient (style::screenShade, 0.0f, r.getY() + 1.0f, style::screen.withAlpha (0.0f), 0.0f,
                                       r.getY() + 6.0f, false));
    g.fillRect (r.reduced (1.0f).withHeight (5.0f));
}

// A shadow one pixel lower, the panel, a one-pixel edge inside the outline and a highlight line
// one row below the top, kept 4 pixels clear of the corners.
void paintColumnFrame (Graphics& g, Rectangle<float> r)
{
    g.setColour (style::panelShadow);
    g.fillRoundedRectangle (r.translated (0.0f, 1.0f), 4.0f);
    g.setColour (style::panel);
    g.fillRoundedRectangle (r, 4.0f);
    g.setColour (style::panelEdge);
    g.drawRoundedRectangle (r.reduced (0.5f), 4.0f, 1.0f);
    g.setColour (style::panelHighlight);
    g.drawHorizontalLine ((int)r.getY() + 1, r.getX() + 4.0f, r.getRight() - 4.0f);
}

// Switch boxes are wells in the plain well colour.
void paintSwitchBox (Graphics& g, const L::Bounds& b, float radius = 2.0f)
{
    paintWell (g, toFloat (b), radius, style::well);
}

void paintKnobHousing (Graphics& g, const L::Bounds& knob)
{
    // The offset (16, 15.5) is the centre of the knob strips' frames, so the housing lies under
    // the knob image placed at these bounds.
    const Point<float> c { (float)knob.x + 16.0f, (float)knob.y + 15.5f };

    // The scale: an arc over the knob's travel, closed by a short bracket at each end.
    Path arc;
    // The scale arc spans the same ±128 degrees as the knob pointer, at radius 16.
    arc.addCentredArc (c.x, c.y, 16.0f, 16.0f, 0.0f, degreesToRadians (-knobSweepHalf),
                       degreesToRadians (knobSweepHalf), true);
    g.setColour (style::scale);
    g.strokePath (arc, PathStrokeType (1.0f));
    for (float d : { -knobSweepHalf, knobSweepHalf })
    {
        Path tick;
        tick.startNewSubPath (polar (c, 13.5f, d));
        tick.lineTo (polar (c, 18.5f, d));
        g.strokePath (tick, PathStrokeType (1.2f));
    }
    // A dot straight above the centre marks the middle of the travel.
    g.fillEllipse (circle (polar (c, 18.6f, 0.0f), 0.9f));

    // The socket the knob sits in.
    g.setGradientFill (
        ColourGradient (style::socketTop, c.x, c.y - 13.0f, style::socketBottom, c.x, c.y + 13.0f, false));
    // The socket's radius of 13.2 is just larger than the knob bodies, 12 for the rotary knobs and
    // 10.5 for the note selector.
    g.fillEllipse (circle (c, 13.2f));
}

void paintValueLabelField (Graphics& g, const L::Bounds& b)
{
    g.setColour (style::labelField);
    g.fillRect (toFloat (b));
}

// Small channel tags, so that the two rows read as left and right.
void paintChannelTag (Graphics& g, const Fonts& fonts, const String& letter, float x, float baseline, Colour colour)
{
    drawText (g, fontOf (fonts.bold, 6.0f), letter, x, baseline, Align::centre, colour);
}

// Four bars of falling height and strength, bottoms aligned with the area's bottom.
void paintProductMark (Graphics& g, Rectangle<float> area, Colour colour)
{
    // Echo taps: one impulse and its repeats dying away.
    const float heights[] = { 1.0f, 0.72f, 0.5f, 0.33f };
    const float alphas[] = { 1.0f, 0.75f, 0.52f, 0.32f };
    const float barWidth = area.getWidth() * 0.16f;
    // The step puts the last bar's right edge on the area's right: width 20 gives bars 3.2 wide at
    // 0, 5.6, 11.2 and 16.8.
    const float step = (area.getWidth() - barWidth) / 3.0f;
    for (int i = 0; i < 4; ++i)
    {
        const float h = area.getHeight() * heights[i];
        g.setColour (colour.withMultipliedAlpha (alphas[i]));
        g.fillRoundedRectangle (area.getX() + step * (float)i, area.getBottom() - h, barWidth, h, 0.5f * barWidth);
    }
}

void paintMakerMark (Graphics& g, Point<float> c, float radius, Colour ring, Colour tail)
{
    // The stroke is 24% of the radius, and the ring is shrunk by half of it so its outer edge lies
    // on the radius.
    const float stroke = radius * 0.24f;
    g.setColour (ring);
    g.drawEllipse (circle (c, radius - 0.5f * stroke), stroke);
    Path t;
    t.startNewSubPath (polar (c, radius * 0.35f, 135.0f));
    // The tail runs at 135 degrees, to the lower right, from inside the ring to 28% beyond it.
    t.lineTo (polar (c, radius * 1.28f, 135.0f));
    g.setColour (tail);
    g.strokePath (t, PathStrokeType (stroke, PathStrokeType::curved, PathStrokeType::rounded));
}

// Paints the whole editor face; linked replaces the right channel's knob housings and second
// filter switches with chain marks.
void paintFace (Graphics& g, const Fonts& fonts, bool linked)
{
    g.fillAll (style::frame);

    // The face runs from 5 to faceBottom, a height of 259.
    const Rectangle<float> face { 5.0f, 5.0f, 515.0f, (float)G::faceBottom - 5.0f };
    g.setGradientFill (
        ColourGradient (style::faceTop, 0.0f, face.getY(), style::faceBottom, 0.0f, face.getBottom(), false));
    g.fillRoundedRectangle (face, 5.0f);
    g.setColour (style::faceHighlight);
    g.drawHorizontalLine ((int)face.getY(), face.getX() + 5.0f, face.getRight() - 5.0f);

    // --- display area ---------------------------------------------------------------------
    const float top = (float)G::screenTop, bottom = (float)G::screenBottom;
    paintScreen (g, { (float)G::infoLeft, top, (float)(G::infoRight - G::infoLeft), bottom - top });
    paintScreen (g, { (float)G::screenLeft, top, (float)(G::screenRight - G::screenLeft), bottom - top });

    // The dividers stop 5 pixels short of the screen's top and bottom.
    for (int x : G::screenDividers)
        fillPixelRect (g, x, G::screenTop + 5, 1, G::screenBottom - G::screenTop - 10, style::screenRule);
    // The split between the channel rows is dotted, one pixel every 3.
    for (int x = G::screenLeft + 4; x < G::screenRight - 4; x += 3)
        fillPixelRect (g, x, G::channelSplitY, 1, 1, style::screenRule.darker (0.06f));

    // Info window: three text rows above the mode legend.
    for (const auto& b : L::infoLabels)
        paintValueLabelField (g, b);

    // Delay: a time scale under each arrow.
    const auto font6 = fontOf (fonts.bold, 6.0f);
    for (int row = 0; row < 2; ++row)
    {
        const auto& a = row == 0 ? L::delayArrowLeft : L::delayArrowRight;
        // The axis runs through the middle of the arrow's bounds, one pixel wider than the bounds
        // so it reaches the last tick at a.x + a.w.
        const int axisY = a.y + a.h / 2;
        // The upper row's ticks hang below its axis and the lower row's stand above it.
        const int tickY = row == 0 ? axisY + 6 : axisY - 8;
        fillPixelRect (g, a.x, axisY, a.w + 1, 1, style::screenRule.darker (0.08f));
        // Five ticks at quarters of the width; the even ones are 3 pixels long, the others 2.
        for (int i = 0; i <= 4; ++i)
            fillPixelRect (g, a.x + i * a.w / 4, tickY, 1, i % 2 == 0 ? 3 : 2, style::scale);
    }
    drawText (g, font6, "L", (float)L::delayArrowLeft.x + 1.0f, (float)L::delayArrowLeft.y - 8.0f, Align::left,
              style::captionSoft);
    drawText (g, font6, "R", (float)L::delayArrowRight.x + 1.0f, (float)L::delayArrowRight.bottom() + 14.0f,
              Align::left, style::captionSoft);

    // Pan: two half dials around the needles' pivots, the upper one opening up, the lower one down.
    for (int row = 0; row < 2; ++row)
    {
        const auto& n = row == 0 ? L::panNeedleLeft : L::panNeedleRight;
        // The pivot is the strip's pivot moved by the needle bounds, so the scale is centred where
        // the needle turns.
        const Point<float> pivot =
            (row == 0 ? needlePivotLeft : needlePivotRight) + Point<float> ((float)n.x, (float)n.y);
        const float base = row == 0 ? 0.0f : 180.0f;
        Path arc;
        // The arc runs 4 degrees past the needle's sweep at each end; base 0 opens it upward and
        // base 180 downward.
        arc.addCentredArc (pivot.x, pivot.y, 27.0f, 27.0f, 0.0f, degreesToRadians (base - needleSweepHalf - 4.0f),
                           degreesToRadians (base + needleSweepHalf + 4.0f), true);
        g.setColour (style::scale);
        g.strokePath (arc, PathStrokeType (1.0f));
        for (int i = 0; i <= 4; ++i)
        {
            // Ticks at -62, -31, 0, 31 and 62 degrees about the base; the middle one is longer and
            // thicker.
            const float d = base - needleSweepHalf + needleSweepHalf * 0.5f * (float)i;
            Path tick;
            tick.startNewSubPath (polar (pivot, 27.0f, d));
            tick.lineTo (polar (pivot, i == 2 ? 31.5f : 30.0f, d));
            g.strokePath (tick, PathStrokeType (i == 2 ? 1.2f : 1.0f));
        }
        const float letterBaseline = row == 0 ? pivot.y + 2.0f : pivot.y + 4.0f;
        drawText (g, font6, "L", pivot.x - 15.0f, letterBaseline, Align::centre, style::captionSoft);
        drawText (g, font6, "R", pivot.x + 15.0f, letterBaseline, Align::centre, style::captionSoft);
    }

    // Filter: a frame round each shape's area, with a faint grid.
    for (const auto& b : { L::lowPassShapeLeft, L::lowPassShapeRight })
    {
        // Vertical lines at the quarters and one horizontal at the middle, with the frame one
        // pixel outside the shape's area.
        for (int i = 1; i < 4; ++i)
            fillPixelRect (g, b.x + (b.w * i) / 4, b.y, 1, b.h, style::screenRule);
        fillPixelRect (g, b.x, b.y + b.h / 2, b.w, 1, style::screenRule);
        g.setColour (style::graphFrame);
        g.drawRect (b.x - 1, b.y - 1, b.w + 2, b.h + 2, 1);
    }

    // Dry/wet: the ends of each bar named.
    {
        const auto font5 = fontOf (fonts.bold, 5.0f, 0.06f);
        // Both rows use the left bar's x, so the right bar must share its horizontal position.
        const float left = (float)L::wetDryBarLeft.x + 4.0f, right = (float)L::wetDryBarLeft.right() - 4.0f;
        drawText (g, font5, "DRY", left, (float)L::wetDryBarLeft.y + 11.0f, Align::left, style::captionSoft);
        drawText (g, font5, "WET", right, (float)L::wetDryBarLeft.y + 11.0f, Align::right, style::captionSoft);
        drawText (g, font5, "DRY", left, (float)L::wetDryBarRight.y + 52.0f, Align::left, style::captionSoft);
        drawText (g, font5, "WET", right, (float)L::wetDryBarRight.y + 52.0f, Align::right, style::captionSoft);
    }

    // --- control area -----------------------------------------------------------------------
    const float colTop = (float)G::columnsTop, colHeight = (float)(G::columnsBottom - G::columnsTop);
    // One frame per knob column.
    for (const auto& edges : G::columnEdges)
        paintColumnFrame (g, { (float)edges[0], colTop, (float)(edges[1] - edges[0]), colHeight });

    const auto captionFont = fontOf (fonts.bold, 7.0f, 0.02f);
    const char* captions[] = { "Delay", "Feedback", "Pan", "Frequency", "Resonance", "Dry / wet", "Output" };
    // knobColumnCount must not exceed the seven captions; each is centred on its knob's middle, 16
    // right of the column's x.
    for (int c = 0; c < L::knobColumnCount; ++c)
        drawText (g, captionFont, captions[c], (float)L::knobColumnX[c] + 16.0f, 141.0f, Align::centre, style::caption);

    // Boxes 8 pixels wide or less get the smaller 1.5 radius, matching the small triplet and
    // dotted switches.
    for (const auto& b : { L::delaySyncButton, L::delayTripletButton, L::delayDotButton, L::filterOnButton,
                           L::filterLPButton, L::filterHPButton })
        paintSwitchBox (g, b, b.w <= 8 ? 1.5f : 2.0f);
    // In link mode the right channel's filter switches are not painted on the face.
    if (! linked)
        for (const auto& b : { L::filterOnButtonB, L::filterLPButtonB, L::filterHPButtonB })
            paintSwitchBox (g, b);

    for (int c = 0; c < L::knobColumnCount; ++c)
    {
        paintKnobHousing (g, L::knobBounds (c, 0));
        // Both value label rows are painted in either mode, and the right channel's housings only
        // when unlinked.
        if (! linked)
            paintKnobHousing (g, L::knobBounds (c, 1));
        paintValueLabelField (g, L::valueLabelBounds (c, 0));
        paintValueLabelField (g, L::valueLabelBounds (c, 1));
    }

    const float tagX = (float)G::columnEdges[0][0] + 5.0f;
    paintChannelTag (g, fonts, "L", tagX, (float)L::knobRowY[0] + 19.0f, style::captionSoft);
    paintChannelTag (g, fonts, "R", tagX, (float)L::knobRowY[1] + 19.0f, style::captionSoft);

    if (linked)
    {
        // Where the right channel's knobs were: a note that they follow the left ones.
        const auto font = fontOf (fonts.bold, 5.0f, 0.1f);
        for (int c = 0; c < L::knobColumnCount; ++c)
        {
            const auto k = L::knobBounds (c, 1);
            const float cx = (float)k.x + 16.0f;
            Path chain;
            // Two 10 by 6 rounded rectangles 7 apart overlap as two chain links.
            chain.addRoundedRectangle (cx - 8.5f, (float)k.y + 8.5f, 10.0f, 6.0f, 3.0f);
            chain.addRoundedRectangle (cx - 1.5f, (float)k.y + 8.5f, 10.0f, 6.0f, 3.0f);
            g.setColour (style::scale);
            g.strokePath (chain, PathStrokeType (1.2f));
            drawText (g, font, "LINKED", cx, (float)k.y + 25.0f, Align::centre, style::captionSoft);
        }
    }

    // Left column: power, input selection, channel mode.
    paintColumnFrame (g, { (float)G::infoLeft, colTop, (float)(G::infoRight - G::infoLeft), colHeight });
    paintSwitchBox (g, L::onButton, 3.0f);

    const auto groupFont = fontOf (fonts.bold, 6.0f, 0.03f);
    const float columnCentre = 0.5f * (float)(G::infoLeft + G::infoRight);
    drawText (g, groupFont, "Input", columnCentre, 159.0f, Align::centre, style::caption);
    // The input and mode groups sit in wells in the group colour, each under its caption.
    paintWell (g, { 15.0f, 161.0f, 66.0f, 25.0f }, 3.0f, style::groupWell);
    drawText (g, groupFont, "Mode", columnCentre, 200.0f, Align::centre, style::caption);
    paintWell (g, { 15.0f, 203.0f, 66.0f, 43.0f }, 3.0f, style::groupWell);

    const auto letterFont = fontOf (fonts.bold, 8.0f);
    const auto& ls = L::leftSelButton;
    const auto& rs = L::rightSelButton;
    // The letters sit on the input buttons' centres, 13 below their tops.
    drawText (g, letterFont, "L", (float)ls.x + 0.5f * (float)ls.w, (float)ls.y + 13.0f, Align::centre, style::caption);
    drawText (g, letterFont, "R", (float)rs.x + 0.5f * (float)rs.w, (float)rs.y + 13.0f, Align::centre, style::caption);
    for (const auto& b : { L::stereoModeButton, L::linkModeButton, L::pingPongModeButton })
        paintSwitchBox (g, b);

    // --- name plate -------------------------------------------------------------------------
    paintProductMark (g, { 16.0f, 276.0f, 20.0f, 22.0f }, style::accent);
    const auto nameFont = fontOf (fonts.title, 9.0f, 0.01f);
    drawText (g, nameFont, "QV-Delay ZT", 44.0f, 293.0f, Align::left, style::nameplateText);
    // The divider goes 10 pixels after the name's right edge and the subtitle 19 after it.
    const float nameRight = 44.0f + textWidth (nameFont, "QV-Delay ZT");
    fillPixelRect (g, (int)nameRight + 10, 281, 1, 14, style::frameLine);
    drawText (g, fontOf (fonts.regular, 6.5f, 0.12f), "STEREO DELAY", nameRight + 19.0f, 292.0f, Align::left,
              style::nameplateSoft);

    const auto makerFont = fontOf (fonts.bold, 7.0f, 0.22f);
    const float makerRight = 512.0f;
    const float makerWidth = textWidth (makerFont, "QUORVANE");
    drawText (g, makerFont, "QUORVANE", makerRight, 292.0f, Align::right, style::nameplateSoft);
    // The mark's centre sits 13 pixels left of the maker text, so its 6-pixel ring ends 7 pixels
    // before the text.
    paintMakerMark (g, { makerRight - makerWidth - 13.0f, 288.5f }, 6.0f, style::nameplateSoft, style::accent);
}

// The full face at the given scale, with one Graphics scaled once.
Image paintMainBackground (const Fonts& fonts, bool linked, int scale)
{
    auto image = blank (L::editorWidth * scale, L::editorHeight * scale);
    Graphics g (image);
    drawAtScale (g, scale);
    paintFace (g, fonts, linked);
    return image;
}

// The panel is cut from the linked face at its layout bounds in scaled pixels.
Image paintLinkPanel (const Fonts& fonts, int scale)
{
    // Cut from the face as drawn in link mode, so that its edges meet the face seamlessly.
    const auto face = paintMainBackground (fonts, true, scale);
    const auto& p = L::linkModePanel;
    // The clipped image shares the face's pixels; createCopy makes the panel its own image.
    return face.getClippedImage ({ p.x * scale, p.y * scale, p.w * scale, p.h * scale }).createCopy();
}

Image paintAboutPanel (const Fonts& fonts, int scale)
{
    const auto& p = L::aboutPanel;
    auto image = blank (p.w * scale, p.h * scale);
    Graphics g (image);

    // The face shows at the rounded corners, exactly as it lies underneath.
    g.drawImageAt (paintMainBackground (fonts, false, scale), -p.x * scale, -p.y * scale);
    drawAtScale (g, scale);

    const Rectangle<float> card { 0.0f, 0.0f, (float)p.w, (float)p.h };
    g.setGradientFill (ColourGradient (style::aboutTop, 0.0f, 0.0f, style::aboutBottom, 0.0f, card.getBottom(), false));
    g.fillRoundedRectangle (card, 7.0f);
    g.setColour (style::aboutEdge);
    g.drawRoundedRectangle (card.reduced (0.5f), 7.0f, 1.0f);

    const float cx = (float)p.w * 0.5f;
    paintMakerMark (g, { cx, 52.0f }, 21.0f, style::aboutText, style::accent);
    drawText (g, fontOf (fonts.bold, 8.0f, 0.35f), "QUORVANE", cx + 2.0f, 98.0f, Align::centre, style::aboutSoft);

    // A short accent rule, 40 wide, centred between the maker name and the product name.
    fillPixelRect (g, (int)cx - 20, 110, 40, 1, style::accent.withAlpha (0.8f));

    drawText (g, fontOf (fonts.title, 15.0f, 0.01f), "QV-Delay ZT", cx, 141.0f, Align::centre, style::aboutText);

    // The version text is a label the editor lays at (255, 154) in this panel, 20 pixels high.
    const auto& v = L::versionBadge;
    // The label's left edge in panel coordinates; "Version" ends 7 pixels before it, its baseline
    // 15 below the label's top.
    const float versionLeft = (float)(v.x - p.x);
    drawText (g, fontOf (fonts.regular, 8.0f, 0.04f), "Version", versionLeft - 7.0f, (float)(v.y - p.y) + 15.0f,
              Align::right, style::aboutSoft);

    drawText (g, fontOf (fonts.regular, 7.0f, 0.03f), "Stereo delay with tempo sync, filters and ping-pong", cx, 199.0f,
              Align::centre, style::aboutSoft);
    drawText (g, fontOf (fonts.bold, 7.0f, 0.05f), "www.quorvane.example.com", cx, 216.0f, Align::centre,
              style::aboutLink);
    drawText (g, fontOf (fonts.regular, 5.5f, 0.05f), "Click to close", cx, 238.0f, Align::centre, style::aboutFaint);
    return image;
}
} // namespace

// Paints every catalog asset at the density's scale, indexed by catalog position.
std::vector<Image> paintAssets (const Fonts& fonts, A::Density density)
{
    const int scale = A::scaleOf (density);
    std::vector<Image> images (A::assetCount);
    const auto& cat = A::catalog;

    // The loop fades from full strength at frame 0 to 0.12 at frame 63.
    images[A::feedbackLoopRight] =
        paintStrip (cat[A::feedbackLoopRight], scale,
                    [] (Graphics& g, int k) { paintFeedbackLoop (g, 1.0f - 0.88f * (float)k / 63.0f); });

    // The left loop is the right one upside down, fading the other way.
    {
        const auto& info = cat[A::feedbackLoopLeft];
        const auto& source = images[A::feedbackLoopRight];
        const int frameHeight = info.frameHeight * scale;
        auto image = blank (info.width * scale, info.height() * scale);
        const Image::BitmapData from (source, Image::BitmapData::readOnly);
        const Image::BitmapData to (image, Image::BitmapData::writeOnly);
        // Frame k takes the right strip's frame lastFrame - k with its rows in reverse order: each
        // frame is turned upside down and the fade runs the other way.
        for (int k = 0; k < info.frameCount; ++k)
            for (int row = 0; row < frameHeight; ++row)
                memcpy (to.getLinePointer (k * frameHeight + row),
                        from.getLinePointer ((info.lastFrame() - k) * frameHeight + (frameHeight - 1 - row)),
                        (size_t)from.lineStride);
        images[A::feedbackLoopLeft] = image;
    }

    // The bar fills from empty at frame 0 to full at frame 63; the right bar is an independent
    // copy of the same strip.
    images[A::wetDryBarLeft] =
        paintStrip (cat[A::wetDryBarLeft], scale, [] (Graphics& g, int k) { paintWetDryBar (g, (float)k / 63.0f); });
    images[A::wetDryBarRight] = images[A::wetDryBarLeft].createCopy();

    images[A::modeLegend] =
        paintStrip (cat[A::modeLegend], scale, [&] (Graphics& g, int k) { paintModeLegend (g, fonts, k); });

    // 63 is passed as the last frame, so the pointer reaches +128 degrees at frame 63.
    images[A::rotaryKnob] =
        paintStrip (cat[A::rotaryKnob], scale, [] (Graphics& g, int k) { paintRotaryKnob (g, k, 63, false); });
    images[A::spareKnob] =
        paintStrip (cat[A::spareKnob], scale, [] (Graphics& g, int k) { paintRotaryKnob (g, k, 63, true); });
    images[A::noteSelectorKnob] =
        paintStrip (cat[A::noteSelectorKnob], scale, [] (Graphics& g, int k) { paintNoteSelector (g, k); });

    images[A::panNeedleLeft] =
        paintStrip (cat[A::panNeedleLeft], scale,
                    [] (Graphics& g, int k) {
                        paintNeedle (g, needlePivotLeft, -needleSweepHalf + 2.0f * needleSweepHalf * (float)k / 63.0f,
                                     needleLength);
                    });
    images[A::panNeedleRight] = paintStrip (
        cat[A::panNeedleRight], scale,
        [] (Graphics& g, int k)
        {
            paintNeedle (g, needlePivotRight, 180.0f - needleSweepHalf + 2.0f * needleSweepHalf * (float)k / 64.0f,
                         needleLength);
        });

    // The cone reaches full length at frame 51.
    images[A::outputSpeaker] =
        paintStrip (cat[A::outputSpeaker], scale, [] (Graphics& g, int k) { paintSpeaker (g, (float)k / 51.0f); });

    // Frame 1 is the on state and frame 0 the off state; the inner lambda holds references to info
    // and lettering, which stays valid since paintStrip runs it before textSwitch returns.
    auto textSwitch = [&] (int index, Lettering lettering, float radius)
    {
        const auto& info = cat[index];
        images[(size_t)index] =
            paintStrip (info, scale,
                        [&] (Graphics& g, int k)
                        { paintTextSwitch (g, fonts, info.width, info.frameHeight, k == 1, lettering, radius); });
    };
    textSwitch (A::filterHpButton, { "HP", 5.0f, 8.0f, 0.02f }, 2.0f);
    textSwitch (A::filterLpButton, { "LP", 5.0f, 8.0f, 0.02f }, 2.0f);
    textSwitch (A::filterOnButton, { "ON", 5.0f, 8.0f, 0.0f }, 2.0f);
    textSwitch (A::syncButton, { "SYNC", 5.0f, 8.0f, 0.0f }, 2.0f);
    textSwitch (A::stereoButton, { "Stereo", 6.0f, 8.5f, 0.03f }, 2.0f);
    textSwitch (A::linkButton, { "Link", 6.0f, 8.5f, 0.03f }, 2.0f);
    textSwitch (A::pingPongButton, { "PingPong", 6.0f, 8.5f, 0.03f }, 2.0f);
    textSwitch (A::powerButton, { "Power", 7.0f, 13.0f, 0.04f }, 3.0f);
    textSwitch (A::tripletButton, { "T", 5.0f, 6.5f, 0.0f }, 1.5f);

    // Drawn at a fixed 8 by 8 logical size: a box and a bright dot when on, a dim dot when off.
    images[A::dottedButton] = paintStrip (cat[A::dottedButton], scale,
                                          [] (Graphics& g, int k)
                                          {
                                              if (k == 1)
                                              {
                                                  g.setColour (style::switchBox);
                                                  g.fillRoundedRectangle (0.0f, 0.0f, 8.0f, 8.0f, 1.5f);
                                              }
                                              g.setColour (k == 1 ? style::switchText : style::dim);
                                              g.fillEllipse (circle ({ 4.0f, 4.0f }, 1.6f));
                                          });

    // Frame 0 is left empty and transparent; frame 1 draws brackets at both sides.
    images[A::inputBracket] =
        paintStrip (cat[A::inputBracket], scale,
                    [] (Graphics& g, int k)
                    {
                        if (k == 0)
                            return;
                        Path brackets;
                        brackets.startNewSubPath (5.5f, 2.5f);
                        brackets.lineTo (2.5f, 2.5f);
                        brackets.lineTo (2.5f, 16.5f);
                        brackets.lineTo (5.5f, 16.5f);
                        brackets.startNewSubPath (16.5f, 2.5f);
                        brackets.lineTo (19.5f, 2.5f);
                        brackets.lineTo (19.5f, 16.5f);
                        brackets.lineTo (16.5f, 16.5f);
                        g.setColour (style::inkDark);
                        g.strokePath (brackets, PathStrokeType (1.4f, PathStrokeType::mitered, PathStrokeType::square));
                    });

    // A square outline, filled with the switch colour and drawn dark in frame 1, dim in frame 0.
    images[A::stereoInputBox] = paintStrip (cat[A::stereoInputBox], scale,
                                            [] (Graphics& g, int k)
                                            {
                                                const Rectangle<float> square { 1.5f, 1.5f, 7.0f, 7.0f };
                                                if (k == 1)
                                                {
                                                    g.setColour (style::switchBox);
                                                    g.fillRoundedRectangle (square, 1.0f);
                                                }
                                                g.setColour (k == 1 ? style::inkDark : style::dim);
                                                g.drawRoundedRectangle (square, 1.0f, 1.0f);
                                            });

    // The main background is always the unlinked face; the link panel is cut from the linked one.
    images[A::mainBackground] = paintMainBackground (fonts, false, scale);
    images[A::linkPanelBackground] = paintLinkPanel (fonts, scale);
    images[A::aboutPanel] = paintAboutPanel (fonts, scale);
    return images;
}

// Sizes here are in pixels with no scale transform, so margins, corner and mark grow in proportion
// to size.
Image paintIcon (int size)
{
    // The footer's echo-tap mark on the editor's dark frame, as a desktop menu shows programs.
    auto icon = blank (size, size);
    Graphics g (icon);
    const auto bounds = Rectangle<float> (0.0f, 0.0f, (float)size, (float)size);
    const float corner = (float)size * 0.18f;
    g.setColour (style::frame);
    g.fillRoundedRectangle (bounds.reduced ((float)size * 0.03f), corner);
    g.setColour (style::frameLine);
    // The border is at least 1 pixel, growing by one per 64 pixels of size: 256 gives 4.
    g.drawRoundedRectangle (bounds.reduced ((float)size * 0.03f + 0.5f), corner,
                            juce::jmax (1.0f, (float)size / 64.0f));
    paintProductMark (g, bounds.reduced ((float)size * 0.24f), style::accent);
    return icon;
}

} // namespace qv::artwork
