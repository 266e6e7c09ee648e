// The low-pass and high-pass filter graphics: their starting members, the path geometry that
// updateShape builds, and that nothing is drawn until drawing is enabled.
#include "ControlTestSupport.h"

#include "controls/qGUILimiterHPF.h"
#include "controls/qGUILimiterLPF.h"

#include <gtest/gtest.h>

#include <vector>

namespace T = qv::test;
using qv::controls::FilterShape;

namespace
{
// A path as the list of its elements, each with its points.
struct Element
{
    // The kind of path element. points holds its coordinates in the iterator's order x1, y1, x2,
    // y2, x3, y3.
    juce::Path::Iterator::PathElementType type;
    std::vector<float> points;

    // Floats are compared exactly, so the expected geometry uses values that floats hold exactly,
    // such as 22.5.
    bool operator== (const Element& o) const { return type == o.type && points == o.points; }
};

std::ostream& operator<< (std::ostream& os, const Element& e)
{
    // Indexed by the element type, in the order of Path::Iterator's enumerators. gtest uses this
    // to print mismatched elements.
    const char* names[] = { "start", "line", "quad", "cubic", "close" };
    os << names[e.type];
    for (float p : e.points)
        os << " " << p;
    return os;
}

using E = juce::Path::Iterator;

std::vector<Element> elementsOf (const juce::Path& path)
{
    std::vector<Element> out;
    // next() returns false after the last element.
    for (E it (path); it.next();)
    {
        switch (it.elementType)
        {
            case E::startNewSubPath:
                // Each case keeps only the points its element type uses, so unused iterator fields
                // never enter the comparison.
                out.push_back ({ it.elementType, { it.x1, it.y1 } });
                break;
            case E::lineTo:
                out.push_back ({ it.elementType, { it.x1, it.y1 } });
                break;
            case E::quadraticTo:
                out.push_back ({ it.elementType, { it.x1, it.y1, it.x2, it.y2 } });
                break;
            case E::cubicTo:
                out.push_back ({ it.elementType, { it.x1, it.y1, it.x2, it.y2, it.x3, it.y3 } });
                break;
            case E::closePath:
                out.push_back ({ it.elementType, {} });
                break;
        }
    }
    return out;
}

// The pass band flat from the given edge to a roll-off at x, the curve ending at curveEndY.
std::vector<Element> filterShape (float flatEdgeX, float rollOffX, float curveEndY, float h)
{
    // A closed region runs up the flat edge to the top, then along a quadratic with its control at
    // the top of the roll-off to (rollOffX, curveEndY). It then goes down to the bottom and
    // closes.
    return { { E::startNewSubPath, { flatEdgeX, h } },
             { E::lineTo, { flatEdgeX, 0.0f } },
             { E::quadraticTo, { rollOffX, 0.0f, rollOffX, curveEndY } },
             { E::lineTo, { rollOffX, h } },
             { E::closePath, {} } };
}

std::vector<Element> horizontalLine (float w, float y)
{
    // The line runs from the right edge to the left.
    return { { E::startNewSubPath, { w, y } }, { E::lineTo, { 0.0f, y } } };
}

TEST (FilterShapes, StartAsDescribed)
{
    qGUILimiterLPF lpf;
    qGUILimiterHPF hpf;

    struct Row
    {
        FilterShape& shape;
        juce::Component& component;
        juce::Colour fill, line;
        float lineValue, lineY, flatEdgeX;
    };
    // The low-pass colours have zero alpha and the high-pass ones are opaque. Each shape's line
    // starts at lineValue times the height: 0 at the top, 61 at the bottom.
    for (const auto& row :
         { Row { lpf, lpf, juce::Colour (0x0000FF00), juce::Colour (0x0000FFFF), 0.0f, 0.0f, 0.0f },
           Row { hpf, hpf, juce::Colour (0xFFFFFF00), juce::Colour (0xFF00FFFF), 1.0f, 61.0f, 150.0f } })
    {
        EXPECT_EQ (row.component.getBounds(), juce::Rectangle<int> (0, 0, 150, 61));
        EXPECT_EQ (row.shape.fillColour, row.fill);
        EXPECT_EQ (row.shape.lineColour, row.line);
        EXPECT_EQ (row.shape.lineValue, row.lineValue);
        EXPECT_EQ (row.shape.cutoffValue, 0.0f);
        EXPECT_FALSE (row.shape.drawEnabled);
        EXPECT_EQ (row.shape.areaWidth, 150.0f);
        EXPECT_EQ (row.shape.areaHeight, 61.0f);
        EXPECT_EQ (row.shape.lineY, row.lineY);
        EXPECT_EQ (row.shape.curveEndY, 0.0f);
        EXPECT_EQ (row.shape.curveShift, 0.0f);
        EXPECT_EQ (elementsOf (row.shape.linePath), horizontalLine (150.0f, row.lineY));
        // The roll-off sits on the edge opposite the flat one, so both shapes start as the full
        // 150 x 61 rectangle.
        const float rollOffX = row.flatEdgeX == 0.0f ? 150.0f : 0.0f;
        EXPECT_EQ (elementsOf (row.shape.shapePath), filterShape (row.flatEdgeX, rollOffX, 0.0f, 61.0f));
    }
}

// One cutoff value and the geometry updateShape is expected to derive from it for both filters.
struct CutoffCase
{
    float cutoff;
    float curveEndY, curveShift;
    float lowPassRollOffX, highPassRollOffX;
};

// gtest names each case in its failure output by its cutoff alone.
void PrintTo (const CutoffCase& c, std::ostream* os)
{
    *os << "cutoff " << c.cutoff;
}

class FilterShapeGeometry : public ::testing::TestWithParam<CutoffCase>
{
};

// As the editor sizes them, 105 x 45: up to a quarter the curve's end runs down the edge, then
// the roll-off moves inwards by up to three quarters of (w - h) = 60.
TEST_P (FilterShapeGeometry, FollowsTheCutoff)
{
    const auto& row = GetParam();
    qGUILimiterLPF lpf;
    qGUILimiterHPF hpf;

    // Both filters are held to the same scalar expectations, since they share FilterShape's
    // members.
    for (FilterShape* shape : { static_cast<FilterShape*> (&lpf), static_cast<FilterShape*> (&hpf) })
    {
        auto& component = shape == &lpf ? static_cast<juce::Component&> (lpf) : static_cast<juce::Component&> (hpf);
        // setBounds and then setSize keep the position but leave the 105 x 45 size. The area must
        // follow the final size, not 107 x 47.
        component.setBounds (274, 25, 107, 47);
        component.setSize (105, 45);
        shape->cutoffValue = row.cutoff;
        shape->updateShape();

        EXPECT_EQ (shape->areaWidth, 105.0f);
        EXPECT_EQ (shape->areaHeight, 45.0f);
        EXPECT_EQ (shape->curveEndY, row.curveEndY);
        EXPECT_EQ (shape->curveShift, row.curveShift);
    }

    EXPECT_EQ (elementsOf (lpf.shapePath), filterShape (0.0f, row.lowPassRollOffX, row.curveEndY, 45.0f));
    EXPECT_EQ (elementsOf (hpf.shapePath), filterShape (105.0f, row.highPassRollOffX, row.curveEndY, 45.0f));
    // The low-pass region spans from x 0 to its roll-off; the high-pass one spans from its
    // roll-off to the right edge.
    EXPECT_EQ (lpf.shapePath.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, row.lowPassRollOffX, 45.0f));
    EXPECT_EQ (hpf.shapePath.getBounds(),
               juce::Rectangle<float> (row.highPassRollOffX, 0.0f, 105.0f - row.highPassRollOffX, 45.0f));
}

// Reading the rows, cutoff 0.125 is half of 0.25, so the curve ends at half of 45, which is 22.5.
// Cutoff 0.625 lies halfway from 0.25 to 1, so the shift is half of 45, which is -22.5. That puts
// the low-pass roll-off at 105 - 22.5 = 82.5 and the high-pass one at 22.5.
const CutoffCase cutoffCases[] = {
    { 0.0f, 0.0f, 0.0f, 105.0f, 0.0f }, // the full rectangle: the curve runs along the top edge
    { 0.125f, 22.5f, 0.0f, 105.0f, 0.0f }, // halfway down the edge
    { 0.25f, 45.0f, 0.0f, 105.0f, 0.0f }, // the bottom corner
    { 0.625f, 45.0f, -22.5f, 82.5f, 22.5f }, // halfway in
    { 1.0f, 45.0f, -45.0f, 60.0f, 45.0f }, // all the way in
};

INSTANTIATE_TEST_SUITE_P (Cutoffs, FilterShapeGeometry, ::testing::ValuesIn (cutoffCases));

TEST (FilterShapes, LineFollowsTheLineValue)
{
    qGUILimiterLPF lpf;
    qGUILimiterHPF hpf;
    lpf.setSize (105, 45);
    hpf.setSize (105, 45);

    struct Row
    {
        float lineValue, y;
    };
    // The same objects are reused for every row. Each updateShape must therefore rebuild the line,
    // not add to it, for the two-element comparison to pass. The line sits at lineValue times 45:
    // 0.5 gives 22.5.
    for (const auto& row : { Row { 0.0f, 0.0f }, Row { 1.0f, 45.0f }, Row { 0.5f, 22.5f } })
    {
        for (FilterShape* shape : { static_cast<FilterShape*> (&lpf), static_cast<FilterShape*> (&hpf) })
        {
            shape->lineValue = row.lineValue;
            shape->updateShape();
            EXPECT_EQ (shape->lineY, row.y);
            EXPECT_EQ (elementsOf (shape->linePath), horizontalLine (105.0f, row.y)) << "line value " << row.lineValue;
        }
    }
}

// The owner resizes and then calls updateShape: a resize alone takes the area but keeps the paths.
TEST (FilterShapes, AResizeAloneKeepsThePaths)
{
    qGUILimiterLPF lpf;
    // The path as constructed, at 150 x 61.
    const auto before = elementsOf (lpf.shapePath);

    lpf.setSize (105, 45);
    EXPECT_EQ (lpf.areaWidth, 105.0f);
    EXPECT_EQ (elementsOf (lpf.shapePath), before);

    lpf.updateShape();
    // This only checks that the path changed, not what it became.
    EXPECT_NE (elementsOf (lpf.shapePath), before);
}

// Set up as the editor does, with opaque colours so that every part would show.
template <class Shape> void setUpVisibly (Shape& shape)
{
    // The size comes first and updateShape last, because a resize alone does not rebuild the
    // paths.
    shape.setSize (105, 45);
    shape.fillColour = juce::Colour (0xFF96999C);
    shape.outlineColour = juce::Colour (0xFF0000FF);
    shape.lineColour = juce::Colour (0xFFFF0000);
    shape.outlineThickness = 3.0f;
    shape.lineThickness = 3.0f;
    shape.cutoffValue = 0.6f;
    shape.lineValue = 0.5f;
    shape.updateShape();
}

TEST (FilterShapes, DrawNothingUntilDrawingIsEnabled)
{
    qGUILimiterLPF lpf;
    qGUILimiterHPF hpf;
    setUpVisibly (lpf);
    setUpVisibly (hpf);

    for (juce::Component* c : { static_cast<juce::Component*> (&lpf), static_cast<juce::Component*> (&hpf) })
        EXPECT_TRUE (T::inkBounds (T::render (*c, juce::Colour (0x00000000))).isEmpty());

    lpf.drawEnabled = true;
    hpf.drawEnabled = true;
    for (juce::Component* c : { static_cast<juce::Component*> (&lpf), static_cast<juce::Component*> (&hpf) })
        EXPECT_FALSE (T::inkBounds (T::render (*c, juce::Colour (0x00000000))).isEmpty());
}

// Fill, then outline, then line on top.
TEST (FilterShapes, DrawTheLineOverTheOutlineOverTheFill)
{
    qGUILimiterLPF lpf;
    setUpVisibly (lpf);
    lpf.drawEnabled = true;
    const auto image = T::render (lpf, juce::Colour (0x00000000));

    // An exact match needs the opaque fill to replace the transparent background without blending.
    // The point (20, 10) lies above the 3-pixel line centred at 22.5.
    EXPECT_EQ (image.getPixelAt (20, 10), juce::Colour (0xFF96999C)) << "inside the pass band";
    EXPECT_EQ (image.getPixelAt (20, 22), juce::Colour (0xFFFF0000)) << "on the line, inside the shape";
    EXPECT_EQ (image.getPixelAt (0, 10), juce::Colour (0xFF0000FF)) << "on the left edge of the outline";
    // At cutoff 0.6 the roll-off has moved in from the right edge, so x 100 falls outside the
    // region and stays transparent.
    EXPECT_EQ (image.getPixelAt (100, 10).getAlpha(), 0) << "beyond the roll-off";
}
} // namespace
