// Which picture a graphics context gets: the 2x one wherever it has more than one physical
// pixel per logical one, including the fractional scales of desktops at 125 or 150 %.
#include "ControlTestSupport.h"

#include "controls/DoubleDensityImage.h"

#include <gtest/gtest.h>

namespace A = qv::assets;

namespace
{
TEST (DoubleDensityImage, IsChosenAboveOnePhysicalPixelPerLogicalOne)
{
    const auto normal = A::load (A::rotaryKnob);
    const auto dense = A::load (A::rotaryKnob, A::Density::twice);
    qv::controls::DoubleDensityImage image (A::rotaryKnob);

    struct Row
    {
        float contextScale;
        int pictureScale;
    };
    for (const auto& row : { Row { 0.5f, 1 }, Row { 1.0f, 1 }, Row { 1.25f, 2 }, Row { 1.5f, 2 }, Row { 2.0f, 2 },
                             Row { 3.0f, 2 }, Row { 1.0f, 1 } })
    {
        juce::Image canvas (juce::Image::ARGB, 8, 8, true);
        juce::Graphics g (canvas);
        g.addTransform (juce::AffineTransform::scale (row.contextScale));

        const auto picture = image.choose (g, normal);
        EXPECT_EQ (picture.scale, row.pictureScale) << "context scale " << row.contextScale;
        EXPECT_EQ (picture.image.getPixelData(), (row.pictureScale == 2 ? dense : normal).getPixelData())
            << "context scale " << row.contextScale << ": not the cached image";
        EXPECT_EQ (picture.logicalWidth(), 32);
        EXPECT_EQ (picture.logicalHeight(), 31 * 64);
    }
}
} // namespace
