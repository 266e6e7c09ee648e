// The compiled-in editor images: their PNG format, geometry and transparency as the controls
// rely on them, the 2x set against the 1x one, that every strip moves the way its control
// expects, and the image cache.
#include "assets/AssetCatalog.h"
#include "controls/Assets.h"
#include "editor/EditorLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace A = qv::assets;
namespace L = qv::layout;

namespace
{
// Looks up the catalogue entry by plain array indexing, with no range check; callers pass numbers
// from 0 up to assetCount, as the parameterised suites generate them.
const A::AssetInfo& infoOf (int index)
{
    return A::catalog[index];
}

// Goes through the loader's cache, so repeated calls for one asset hand out the same decoded
// pixels, as the ImageCache test below requires.
juce::Image imageOf (int index)
{
    return A::load (static_cast<A::Index> (index));
}

// Drops the last four characters, the length of an extension such as ".png", so that each
// parameterised test is named after its asset's file.
std::string nameOf (int index)
{
    std::string file = infoOf (index).file;
    return file.substr (0, file.size() - 4);
}

// Weighted sum of the channels on the 0 to 255 scale: opaque white gives 255, black 0, pure red
// 0.299 * 255 = 76.2; alpha is ignored.
double luminance (juce::Colour c)
{
    return 0.299 * c.getRed() + 0.587 * c.getGreen() + 0.114 * c.getBlue();
}

// One frame of a strip, as the control shows it.
struct Frame
{
    // Held by reference, so a Frame must not outlive the image it was cut from; each test keeps
    // the image in a local for as long as its frames are used.
    const juce::Image& strip;
    int top, width, height;

    // Coordinates are within the frame; top shifts y onto the frame's rows of the strip.
    juce::Colour at (int x, int y) const { return strip.getPixelAt (x, top + y); }
    int alpha (int x, int y) const { return at (x, y).getAlpha(); }

    // Visits the frame row by row in frame coordinates, calling fn with the pixel's colour.
    template <typename Fn> void forEach (Fn&& fn) const
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                fn (x, y, at (x, y));
    }

    // Zero only when every pixel of the frame is fully clear; at most 255 times the pixel count.
    double alphaSum() const
    {
        double sum = 0;
        forEach ([&] (int, int, juce::Colour c) { sum += c.getAlpha(); });
        return sum;
    }

    // Counts only pixels with alpha exactly 0; for example, 300 clear pixels in a 32 by 31 frame
    // give 300 / 992, about 0.30.
    double transparentShare() const
    {
        int n = 0;
        forEach ([&] (int, int, juce::Colour c) { n += c.getAlpha() == 0 ? 1 : 0; });
        return n / double (width * height);
    }

    bool cornersTransparent() const
    {
        return alpha (0, 0) == 0 && alpha (width - 1, 0) == 0 && alpha (0, height - 1) == 0
            && alpha (width - 1, height - 1) == 0;
    }
};

// Frames are stacked vertically and span the strip's full width, so frame k starts at row k *
// frameHeight; with a frame height of 31, frame 2 starts at row 62.
Frame frameOf (const juce::Image& strip, int index, int k)
{
    const auto& info = infoOf (index);
    return { strip, k * info.frameHeight, info.width, info.frameHeight };
}

// Walks a's size only, so both frames must be the same size, which holds for frames of one strip.
bool samePixels (const Frame& a, const Frame& b)
{
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at (x, y) != b.at (x, y))
                return false;
    return true;
}

// Unequal sizes count as different before any pixel is read, so the loops never index past the
// smaller image.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// ------------------------------------------------------------------------------------------
// Every asset: format, geometry, transparency

class EveryAsset : public ::testing::TestWithParam<int>
{
};

// PNG stores its integers most significant byte first; the bytes 00 00 02 0D give 525.
std::uint32_t bigEndian (const unsigned char* p)
{
    return (std::uint32_t (p[0]) << 24) | (std::uint32_t (p[1]) << 16) | (std::uint32_t (p[2]) << 8) | p[3];
}

// Checks the raw compiled-in bytes first, then the decoded image, so a wrong header shows up even
// when the decoder would accept the file.
TEST_P (EveryAsset, IsCompiledInAsANonInterlacedRgbaPngOfItsListedSize)
{
    const int index = GetParam();
    const auto& info = infoOf (index);

    // The index must lie inside the resource list before originalFilenames is read at it; the name
    // comparison then pins the catalogue's order to the compiled-in order.
    ASSERT_LT (index, QVAssets::namedResourceListSize);
    EXPECT_STREQ (QVAssets::originalFilenames[index], info.file) << "compiled in a different order";

    const auto bytes = A::bytesOf (static_cast<A::Index> (index));
    ASSERT_NE (bytes.data, nullptr);
    // 33 bytes are the 8-byte signature plus the whole IHDR chunk (4 length, 4 type, 13 data, 4
    // CRC), so every header byte read below exists.
    ASSERT_GT (bytes.size, 33);
    const auto* p = reinterpret_cast<const unsigned char*> (bytes.data);
    EXPECT_EQ (0, std::memcmp (p, "\x89PNG\r\n\x1a\n", 8));
    // The first chunk's type follows its 4-byte length at offset 8; its data starts at 16 with
    // width, height, then bit depth at 24, colour type at 25 and interlace method at 28.
    EXPECT_EQ (0, std::memcmp (p + 12, "IHDR", 4));
    EXPECT_EQ (bigEndian (p + 16), std::uint32_t (info.width));
    EXPECT_EQ (bigEndian (p + 20), std::uint32_t (info.height()));
    EXPECT_EQ (p[24], 8) << "bit depth";
    EXPECT_EQ (p[25], 6) << "colour type (RGBA)";
    EXPECT_EQ (p[28], 0) << "interlace method";

    const auto image = imageOf (index);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), info.width);
    EXPECT_EQ (image.getHeight(), info.height());
    // The strip height must be a whole number of frames, or frameOf would read past the bottom for
    // the last frame.
    EXPECT_EQ (image.getHeight() % info.frameHeight, 0);
    EXPECT_TRUE (image.hasAlphaChannel());
}

TEST_P (EveryAsset, IsOpaqueOrHasATransparentBackgroundAsListed)
{
    const int index = GetParam();
    const auto& info = infoOf (index);
    const auto image = imageOf (index);

    // Opaque assets must have alpha 255 on every pixel; the corner and share checks below do not
    // apply to them.
    if (info.opaque)
    {
        int notOpaque = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                notOpaque += image.getPixelAt (x, y).getAlpha() < 255 ? 1 : 0;
        EXPECT_EQ (notOpaque, 0);
        return;
    }

    // Strips show their drawing over the face in every frame; switches at least when off.
    const int framesWithBackground = info.layout == A::Layout::twoState ? 1 : info.frameCount;
    // Each checked frame needs all four corners fully clear and more than a quarter of its pixels
    // fully clear.
    for (int k = 0; k < framesWithBackground; ++k)
    {
        const auto frame = frameOf (image, index, k);
        EXPECT_TRUE (frame.cornersTransparent()) << "frame " << k;
        EXPECT_GT (frame.transparentShare(), 0.25) << "frame " << k;
    }
}

TEST_P (EveryAsset, ShowsSomethingInEveryFrameAndChangesFromFrameToFrame)
{
    const int index = GetParam();
    const auto& info = infoOf (index);
    const auto image = imageOf (index);

    // Two rules per frame: it has some ink unless it is the exception named below, and it differs
    // from the frame before it.
    for (int k = 0; k < info.frameCount; ++k)
    {
        // The input bracket's off frame alone is empty: the letter lies on the face.
        const bool empty = frameOf (image, index, k).alphaSum() == 0;
        // Comparing the booleans makes both cases fail: an empty frame anywhere else, and any ink
        // in the input bracket's off frame.
        EXPECT_EQ (empty, index == A::inputBracket && k == 0) << "frame " << k;
        if (k > 0)
        {
            EXPECT_FALSE (samePixels (frameOf (image, index, k - 1), frameOf (image, index, k)))
                << "frames " << k - 1 << " and " << k;
        }
    }
}

// One test per catalogue entry, numbered 0 to assetCount - 1 and named after its file.
INSTANTIATE_TEST_SUITE_P (AssetTable, EveryAsset, ::testing::Range (0, int (A::assetCount)),
                          [] (const ::testing::TestParamInfo<int>& p) { return nameOf (p.param); });

// ------------------------------------------------------------------------------------------
// Every asset at twice the size: the same picture and frames, drawn at that size

class EveryDoubleSizeAsset : public ::testing::TestWithParam<int>
{
};

// Premultiplied ARGB, as the image holds it.
std::uint32_t pixelAt (const juce::Image::BitmapData& data, int x, int y)
{
    // Reads the stored premultiplied value straight from the bitmap, alpha in the top byte, so the
    // averaging below works on what the image holds and not on unpremultiplied colours.
    return reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (x, y))->getNativeARGB();
}

TEST_P (EveryDoubleSizeAsset, IsCompiledInAfterThe1xSetAsAnRgbaPngOfTwiceTheSize)
{
    const int index = GetParam();
    const auto& info = infoOf (index);
    // The 2x images are compiled in after all the 1x ones, so asset i's 2x resource sits at
    // assetCount + i and must carry the same file name.
    const int resource = int (A::assetCount) + index;

    ASSERT_LT (resource, QVAssets::namedResourceListSize);
    EXPECT_STREQ (QVAssets::originalFilenames[resource], info.file) << "compiled in a different order";

    const auto bytes = A::bytesOf (static_cast<A::Index> (index), A::Density::twice);
    ASSERT_NE (bytes.data, nullptr);
    // The 2x bytes must come from their own array, not alias the 1x data.
    EXPECT_NE (bytes.data, A::bytesOf (static_cast<A::Index> (index)).data);
    ASSERT_GT (bytes.size, 33);
    const auto* p = reinterpret_cast<const unsigned char*> (bytes.data);
    EXPECT_EQ (0, std::memcmp (p, "\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ (bigEndian (p + 16), std::uint32_t (2 * info.width));
    EXPECT_EQ (bigEndian (p + 20), std::uint32_t (2 * info.height()));
    EXPECT_EQ (p[24], 8) << "bit depth";
    EXPECT_EQ (p[25], 6) << "colour type (RGBA)";
    EXPECT_EQ (p[28], 0) << "interlace method";
}

// Each 2 x 2 block averaged gives back the 1x frame, within anti-aliasing, frame by frame: the
// layout, frame order and transparency are the 1x strip's. And it is drawn at the larger size,
// not magnified: wherever a frame shows something, some of its blocks hold different pixels.
TEST_P (EveryDoubleSizeAsset, IsThe1xPictureFrameByFrameDrawnWithTwiceTheDetail)
{
    // Traverses 1x pixels and, for each, the 2 by 2 block of the 2x image that covers it.
    const int index = GetParam();
    const auto& info = infoOf (index);
    const auto normal = imageOf (index);
    const auto dense = A::load (static_cast<A::Index> (index), A::Density::twice);
    ASSERT_EQ (dense.getWidth(), 2 * info.width);
    ASSERT_EQ (dense.getHeight(), 2 * info.height());

    const juce::Image::BitmapData n (normal, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData d (dense, juce::Image::BitmapData::readOnly);
    for (int k = 0; k < info.frameCount; ++k)
    {
        double error = 0;
        // anyInk: the 1x frame has some pixel with alpha above 0; anyDetail: some 2x block holds
        // unequal pixels.
        bool anyInk = false, anyDetail = false;
        for (int y = k * info.frameHeight; y < (k + 1) * info.frameHeight; ++y)
            for (int x = 0; x < info.width; ++x)
            {
                // The block's four pixels, at even and odd columns of the two 2x rows that cover
                // 1x row y.
                const std::uint32_t block[] = { pixelAt (d, 2 * x, 2 * y), pixelAt (d, 2 * x + 1, 2 * y),
                                                pixelAt (d, 2 * x, 2 * y + 1), pixelAt (d, 2 * x + 1, 2 * y + 1) };
                const auto pixel = pixelAt (n, x, y);
                // Shifts 0, 8, 16 and 24 take the blue, green, red and alpha bytes; each adds the
                // gap between the block's mean and the 1x byte, so block alphas 255, 255, 255, 251
                // against 255 add 1.
                for (int shift = 0; shift < 32; shift += 8)
                {
                    double sum = 0;
                    for (const auto b : block)
                        sum += (b >> shift) & 0xff;
                    error += std::abs (sum / 4.0 - double ((pixel >> shift) & 0xff));
                }
                anyInk = anyInk || (pixel >> 24) > 0;
                for (const auto b : block)
                    anyDetail = anyDetail || b != block[0];
            }
        // Divides by four channels times the frame's pixel count, so the mean gap per byte must
        // stay under 3 of 255.
        EXPECT_LT (error / (4.0 * info.width * info.frameHeight), 3.0) << "frame " << k;
        // A frame that shows anything must have some uneven block, and a fully clear frame must
        // have none, so a merely magnified picture fails wherever it has ink.
        EXPECT_EQ (anyDetail, anyInk) << "frame " << k;
    }
}

// Same range and names as the 1x suite, so a failing asset reads the same in both.
INSTANTIATE_TEST_SUITE_P (AssetTable, EveryDoubleSizeAsset, ::testing::Range (0, int (A::assetCount)),
                          [] (const ::testing::TestParamInfo<int>& p) { return nameOf (p.param); });

// ------------------------------------------------------------------------------------------
// Pointers and needles turn clockwise

// Degrees clockwise from straight up of the part of a frame that is not in every frame: the
// centroid of the ink above the strip's mean ink, seen from the pivot.
std::vector<double> pointerAngles (int index, double pivotX, double pivotY, bool from0To360)
{
    // Frame-local ink per pixel is averaged over all frames, then for each frame only ink above
    // that mean is weighted into a centroid, so the parts drawn in every frame cancel and the
    // moving pointer remains.
    const auto& info = infoOf (index);
    const auto image = imageOf (index);
    const int n = info.width * info.frameHeight;
    // Ink is opacity times darkness: opaque black gives 255, opaque white or any clear pixel 0.
    auto inkOf = [] (juce::Colour c) { return c.getFloatAlpha() * (255.0 - luminance (c)); };

    // Indexed y * width + x, the same order forEach visits.
    std::vector<double> mean (size_t (n), 0.0);
    for (int k = 0; k < info.frameCount; ++k)
        frameOf (image, index, k)
            .forEach ([&] (int x, int y, juce::Colour c)
                      { mean[size_t (y * info.width + x)] += inkOf (c) / info.frameCount; });

    std::vector<double> angles;
    for (int k = 0; k < info.frameCount; ++k)
    {
        double sx = 0, sy = 0, sw = 0;
        frameOf (image, index, k)
            .forEach (
                [&] (int x, int y, juce::Colour c)
                {
                    // Pixels at or below the mean carry no weight, so a knob body drawn
                    // identically in every frame contributes nothing.
                    const double d = inkOf (c) - mean[size_t (y * info.width + x)];
                    if (d > 0)
                    {
                        // Pixel centres sit half a pixel in from their corner.
                        sx += d * (x + 0.5);
                        sy += d * (y + 0.5);
                        sw += d;
                    }
                });
        // atan2 of (right of pivot, above pivot) gives degrees clockwise from straight up, since y
        // grows downward: a centroid right of the pivot gives 90, below it 180, left of it -90.
        double degrees = std::atan2 (sx / sw - pivotX, pivotY - sy / sw) * 180.0 / juce::MathConstants<double>::pi;
        // Needles sweeping through straight down would jump from 180 to -180; adding 360 turns
        // -170 into 190 so their angles keep rising.
        if (from0To360 && degrees < 0)
            degrees += 360.0;
        angles.push_back (degrees);
    }
    return angles;
}

// One pointer strip to check: the pivot in frame coordinates, the angle convention, and open
// ranges for the first and last frames' angles.
struct Turn
{
    A::Index asset;
    double pivotX, pivotY; // frame coordinates
    bool from0To360; // for needles that sweep through straight down
    double firstMin, firstMax; // where frame 0 points
    double lastMin, lastMax; // where the last frame points
};

// gtest calls this overload to print a Turn parameter in failure messages.
void PrintTo (const Turn& t, std::ostream* os)
{
    *os << nameOf (t.asset);
}

class Pointer : public ::testing::TestWithParam<Turn>
{
};

// Clockwise means every frame's angle is strictly above the previous one's; the first and last
// must fall strictly inside their ranges.
TEST_P (Pointer, TurnsClockwiseFrameByFrameFromFirstToLastPosition)
{
    const auto& t = GetParam();
    const auto angles = pointerAngles (t.asset, t.pivotX, t.pivotY, t.from0To360);
    for (size_t k = 1; k < angles.size(); ++k)
        EXPECT_GT (angles[k], angles[k - 1]) << "frame " << k;
    EXPECT_GT (angles.front(), t.firstMin);
    EXPECT_LT (angles.front(), t.firstMax);
    EXPECT_GT (angles.back(), t.lastMin);
    EXPECT_LT (angles.back(), t.lastMax);
}

// The pan needle on the right pivots at the top edge, so it starts lower right (95 to 165) and
// passes straight down (180) to end lower left (195 to 265).
INSTANTIATE_TEST_SUITE_P (Strips, Pointer,
                          ::testing::Values (
                              // Knobs: lower left to lower right over the top.
                              Turn { A::rotaryKnob, 16.0, 15.5, false, -135, -120, 120, 135 },
                              Turn { A::spareKnob, 16.0, 15.5, false, -135, -120, 120, 135 },
                              Turn { A::noteSelectorKnob, 16.0, 15.5, false, -140, -130, 130, 140 },
                              // Needles pivoting at the bottom centre (upper left to upper right) and at the top
                              // centre (lower right through straight down to lower left).
                              Turn { A::panNeedleLeft, 35.0, 37.0, false, -90, -20, 20, 90 },
                              Turn { A::panNeedleRight, 35.0, 0.0, true, 95, 165, 195, 265 }),
                          [] (const ::testing::TestParamInfo<Turn>& p) { return nameOf (p.param.asset); });

// Frame k of 64 should point at -128 + 256k / 63 within 3 degrees: frame 0 at -128, frame 63 at
// 128, frame 31 at -2.03 and frame 32 at 2.03, so the top falls between them.
TEST (RotaryKnob, PointsWhereTheMouseDragPutsTheValueWithFrames31And32EitherSideOfTheTop)
{
    // The knob drag maps 256 degrees, from 128 left of the top to 128 right of it, onto 0 to 1.
    for (auto asset : { A::rotaryKnob, A::spareKnob })
    {
        const auto angles = pointerAngles (asset, 16.0, 15.5, false);
        ASSERT_EQ (angles.size(), 64u);
        for (size_t k = 0; k < angles.size(); ++k)
            EXPECT_NEAR (angles[k], -128.0 + 256.0 * double (k) / 63.0, 3.0) << nameOf (asset) << " frame " << k;
        EXPECT_LT (angles[31], 0.0);
        EXPECT_GT (angles[32], 0.0);
    }
}

// Seven frames at -135 + 45k: frame 0 at -135, frame 3 straight up, frame 6 at 135, each within 4
// degrees.
TEST (NoteSelector, PointsAtItsSevenPositionsFortyFiveDegreesApart)
{
    const auto angles = pointerAngles (A::noteSelectorKnob, 16.0, 15.5, false);
    ASSERT_EQ (angles.size(), 7u);
    for (size_t k = 0; k < angles.size(); ++k)
        EXPECT_NEAR (angles[k], -135.0 + 45.0 * double (k), 4.0) << "frame " << k;
}

// ------------------------------------------------------------------------------------------
// Displays that grow or fade

std::vector<double> perFrame (int index, const std::function<double (const Frame&)>& measure)
{
    const auto image = imageOf (index);
    std::vector<double> values;
    for (int k = 0; k < infoOf (index).frameCount; ++k)
        values.push_back (measure (frameOf (image, index, k)));
    return values;
}

// Strict: two equal neighbours fail just as a step the wrong way does.
void expectStrictlyMonotonic (const std::vector<double>& v, bool rising, const std::string& what)
{
    for (size_t k = 1; k < v.size(); ++k)
    {
        if (rising)
        {
            EXPECT_GT (v[k], v[k - 1]) << what << ", frame " << k;
        }
        else
        {
            EXPECT_LT (v[k], v[k - 1]) << what << ", frame " << k;
        }
    }
}

// Total alpha per frame must rise through the left loop and fall through the right one.
TEST (FeedbackLoops, TheLeftLoopStrengthensAndTheRightOneFades)
{
    auto total = [] (const Frame& f) { return f.alphaSum(); };
    expectStrictlyMonotonic (perFrame (A::feedbackLoopLeft, total), true, "left loop");
    expectStrictlyMonotonic (perFrame (A::feedbackLoopRight, total), false, "right loop");
}

// Left frame k, row y must equal right frame lastFrame() - k, row frameHeight - 1 - y, for every
// pixel.
TEST (FeedbackLoops, TheLeftStripIsTheRightOneUpsideDownInReverseOrder)
{
    const auto left = imageOf (A::feedbackLoopLeft), right = imageOf (A::feedbackLoopRight);
    const auto& info = infoOf (A::feedbackLoopLeft);
    for (int k = 0; k < info.frameCount; ++k)
    {
        const auto l = frameOf (left, A::feedbackLoopLeft, k);
        const auto r = frameOf (right, A::feedbackLoopRight, info.lastFrame() - k);
        bool mirrored = true;
        l.forEach ([&] (int x, int y, juce::Colour c)
                   { mirrored = mirrored && c == r.at (x, info.frameHeight - 1 - y); });
        EXPECT_TRUE (mirrored) << "left frame " << k;
    }

    // The right strip's amplifier stays as it is in the upper half; the loop below it fades.
    const auto first = frameOf (right, A::feedbackLoopRight, 0), last = frameOf (right, A::feedbackLoopRight, 63);
    auto areaSum = [] (const Frame& f, juce::Rectangle<int> area)
    {
        double s = 0;
        f.forEach ([&] (int x, int y, juce::Colour c) { s += area.contains (x, y) ? c.getAlpha() : 0; });
        return s;
    };
    // The amplifier area covers columns 20 to 41 and rows 6 to 27; the lower half covers rows 30
    // to 59 across 60 columns.
    const juce::Rectangle<int> amplifier { 20, 6, 22, 22 }, lowerHalf { 0, 30, 60, 30 };
    // The amplifier holds more than 40 opaque pixels' worth of alpha, does not change between
    // frames, while the loop's alpha below drops to under half.
    EXPECT_GT (areaSum (first, amplifier), 40.0 * 255);
    EXPECT_EQ (areaSum (first, amplifier), areaSum (last, amplifier));
    EXPECT_GT (areaSum (first, lowerHalf), 2.0 * areaSum (last, lowerHalf));
}

TEST (WetDryBars, FillFromTheLeftFromEmptyOutlineToFullBar)
{
    // Alpha along the bar's middle row: the outline adds the same in every frame.
    auto filled = [] (const Frame& f)
    {
        double s = 0;
        for (int x = 0; x < f.width; ++x)
            s += f.alpha (x, f.height / 2);
        return s;
    };
    for (auto asset : { A::wetDryBarLeft, A::wetDryBarRight })
    {
        const auto widths = perFrame (asset, filled);
        expectStrictlyMonotonic (widths, true, nameOf (asset));
        // Empty: only the outline's two sides cross the middle row. Full: the whole inside.
        EXPECT_LT (widths.front(), 3.0 * 255);
        EXPECT_GT (widths.back(), 48.0 * 255);

        const auto image = imageOf (asset);
        // Frame 31 of the fill must weigh at least 10 opaque pixels more in the left half of its
        // middle row than in the right, so the bar fills from the left.
        const auto half = frameOf (image, asset, 31);
        double left = 0, right = 0;
        for (int x = 0; x < half.width; ++x)
            (x < half.width / 2 ? left : right) += half.alpha (x, half.height / 2);
        EXPECT_GT (left, right + 10.0 * 255) << nameOf (asset);
    }
}

// The two bars come from separate arrays that must decode to separate pixel buffers holding
// identical pixels.
TEST (WetDryBars, AreTwoArraysWithTheSamePixels)
{
    const auto left = A::bytesOf (A::wetDryBarLeft), right = A::bytesOf (A::wetDryBarRight);
    EXPECT_NE (left.data, right.data);
    const auto l = imageOf (A::wetDryBarLeft), r = imageOf (A::wetDryBarRight);
    EXPECT_NE (l.getPixelData(), r.getPixelData()) << "each control must decode its own array";
    EXPECT_TRUE (samePixels (l, r));
}

TEST (OutputSpeaker, ConeGrowsFromTheLoudspeakerAloneToTheWidestCone)
{
    expectStrictlyMonotonic (perFrame (A::outputSpeaker, [] (const Frame& f) { return f.alphaSum(); }), true,
                             "speaker");

    // Index of the rightmost column with any alpha above 0, or -1 for an empty frame.
    auto rightmostDrawnColumn = [] (const Frame& f)
    {
        int right = -1;
        f.forEach ([&] (int x, int, juce::Colour c) { right = c.getAlpha() > 0 ? std::max (right, x) : right; });
        return double (right);
    };
    const auto reach = perFrame (A::outputSpeaker, rightmostDrawnColumn);
    // The first frame's drawing must stop left of column 22, the last must reach past column 45.
    EXPECT_LT (reach.front(), 22.0) << "frame 0 is the loudspeaker alone, at the left";
    EXPECT_GT (reach.back(), 45.0);
}

// ------------------------------------------------------------------------------------------
// Switches

struct LightStats
{
    // Median of pixels at alpha 200 or more; brightest and darkest look at alpha 128 or more, and
    // keep 0 and 255 when no pixel reaches that.
    double opaqueShare = 0; // pixels at least 200 alpha
    double medianOpaqueLuminance = 0;
    double brightest = 0; // luminance of the lightest visible pixel
    double darkest = 255;
};

LightStats statsOf (const Frame& f)
{
    LightStats s;
    std::vector<double> opaque;
    f.forEach (
        [&] (int, int, juce::Colour c)
        {
            if (c.getAlpha() >= 200)
                opaque.push_back (luminance (c));
            if (c.getAlpha() >= 128)
            {
                s.brightest = std::max (s.brightest, luminance (c));
                s.darkest = std::min (s.darkest, luminance (c));
            }
        });
    s.opaqueShare = opaque.size() / double (f.width * f.height);
    if (! opaque.empty())
    {
        // Partial sort up to the middle; with an even count the upper middle is taken, so four
        // values give the one at index 2.
        std::nth_element (opaque.begin(), opaque.begin() + long (opaque.size() / 2), opaque.end());
        s.medianOpaqueLuminance = opaque[opaque.size() / 2];
    }
    return s;
}

class TextSwitch : public ::testing::TestWithParam<A::Index>
{
};

// Frame 0 is off and frame 1 on: off must be mostly see-through with visible pixels between
// luminance 90 and 190, on a box over 80% of the frame with median luminance 100 to 170 and
// lettering above 225.
TEST_P (TextSwitch, OffIsDimGreyOnTransparentAndOnIsLightOnAMidGreyBox)
{
    const auto index = GetParam();
    const auto image = imageOf (index);
    const auto off = statsOf (frameOf (image, index, 0));
    const auto on = statsOf (frameOf (image, index, 1));

    EXPECT_LT (off.opaqueShare, 0.5);
    EXPECT_GT (off.darkest, 90.0) << "off lettering is dim grey, not dark";
    EXPECT_LT (off.brightest, 190.0) << "off lettering is dim grey, not light";

    EXPECT_GT (on.opaqueShare, 0.8) << "on: a box fills the frame";
    EXPECT_GT (on.medianOpaqueLuminance, 100.0);
    EXPECT_LT (on.medianOpaqueLuminance, 170.0);
    EXPECT_GT (on.brightest, 225.0) << "on lettering is light";
}

// Every switch whose off and on frames carry lettering in the style checked above.
INSTANTIATE_TEST_SUITE_P (Strips, TextSwitch,
                          ::testing::Values (A::filterHpButton, A::filterLpButton, A::filterOnButton, A::pingPongButton,
                                             A::stereoButton, A::linkButton, A::syncButton, A::powerButton,
                                             A::tripletButton, A::dottedButton),
                          [] (const ::testing::TestParamInfo<A::Index>& p) { return nameOf (p.param); });

// Columns below 7 and above 14 hold the brackets, each over 10 opaque pixels' worth; columns 7 to
// 14 must be fully clear so the face shows through.
TEST (InputBracket, OffIsEmptyAndOnFramesTheLetterBetweenTwoBrackets)
{
    const auto image = imageOf (A::inputBracket);
    const auto on = frameOf (image, A::inputBracket, 1);
    double leftEdge = 0, middle = 0, rightEdge = 0;
    on.forEach ([&] (int x, int, juce::Colour c) { (x < 7 ? leftEdge : x > 14 ? rightEdge : middle) += c.getAlpha(); });
    EXPECT_EQ (frameOf (image, A::inputBracket, 0).alphaSum(), 0.0);
    EXPECT_GT (leftEdge, 10.0 * 255);
    EXPECT_GT (rightEdge, 10.0 * 255);
    EXPECT_EQ (middle, 0.0) << "the letter of the face must show through";
}

// Pixel (5, 5) lies inside the box: clear when off, opaque when on; (5, 1) and (5, 2) on the
// outline's top edge must total over 200 alpha.
TEST (StereoInputBox, OffIsAnEmptyOutlineAndOnIsFilled)
{
    const auto image = imageOf (A::stereoInputBox);
    const auto off = frameOf (image, A::stereoInputBox, 0), on = frameOf (image, A::stereoInputBox, 1);
    EXPECT_EQ (off.alpha (5, 5), 0);
    EXPECT_GT (off.alpha (5, 1) + off.alpha (5, 2), 200);
    EXPECT_EQ (on.alpha (5, 5), 255);
}

// Frames 0 and 2 must differ, and each frame's opaque pixels have median luminance under 200.
TEST (ModeLegend, ShowsThreeDifferentOpaqueLegends)
{
    const auto image = imageOf (A::modeLegend);
    EXPECT_FALSE (samePixels (frameOf (image, A::modeLegend, 0), frameOf (image, A::modeLegend, 2)));
    for (int k = 0; k < 3; ++k)
        EXPECT_LT (statsOf (frameOf (image, A::modeLegend, k)).medianOpaqueLuminance, 200.0)
            << "a grey box, frame " << k;
}

// ------------------------------------------------------------------------------------------
// Panels against the layout

bool uniform (const juce::Image& image, int x0, int y0, int w, int h)
{
    // True when every pixel of the area equals its top-left pixel.
    const auto first = image.getPixelAt (x0, y0);
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (image.getPixelAt (x, y) != first)
                return false;
    return true;
}

// Label areas are in face coordinates; subtracting the link panel's origin places them on the
// panel image.
TEST (Panels, LeaveThePlainFieldsUnderTheLabelsEmpty)
{
    const auto face = imageOf (A::mainBackground), linkPanel = imageOf (A::linkPanelBackground);
    const auto& p = L::linkModePanel;
    for (int row = 0; row < 2; ++row)
        for (const auto& b : L::valueLabels[row])
        {
            EXPECT_TRUE (uniform (face, b.x, b.y, b.w, b.h)) << "face at " << b.x << "," << b.y;
            EXPECT_TRUE (uniform (linkPanel, b.x - p.x, b.y - p.y, b.w, b.h)) << "link panel at " << b.x << "," << b.y;
        }
    for (const auto& b : L::infoLabels)
        EXPECT_TRUE (uniform (face, b.x, b.y, b.w, b.h)) << "face at " << b.x << "," << b.y;
}

// The panel's outermost rows and columns must match the face beneath them pixel for pixel, so
// laying it over the face leaves no edge.
TEST (Panels, TheLinkPanelMeetsTheFaceWithoutASeam)
{
    const auto face = imageOf (A::mainBackground), panel = imageOf (A::linkPanelBackground);
    const auto& p = L::linkModePanel;
    int differing = 0;
    for (int x = 0; x < p.w; ++x)
        for (int y : { 0, p.h - 1 })
            differing += panel.getPixelAt (x, y) != face.getPixelAt (p.x + x, p.y + y) ? 1 : 0;
    for (int y = 0; y < p.h; ++y)
        for (int x : { 0, p.w - 1 })
            differing += panel.getPixelAt (x, y) != face.getPixelAt (p.x + x, p.y + y) ? 1 : 0;
    EXPECT_EQ (differing, 0);

    // It differs from the face where the right channel's knobs and filter switches are hidden.
    const auto knob = L::knobBounds (3, 1);
    EXPECT_FALSE (uniform (face, knob.x, knob.y, knob.w, knob.h)
                  && uniform (panel, knob.x - p.x, knob.y - p.y, knob.w, knob.h));
    // Over the three filter switches and that knob, more than 200 panel pixels must differ from
    // the face.
    int changed = 0;
    for (const auto& b : { L::filterOnButtonB, L::filterLPButtonB, L::filterHPButtonB, knob })
        for (int y = b.y; y < b.bottom(); ++y)
            for (int x = b.x; x < b.right(); ++x)
                changed += panel.getPixelAt (x - p.x, y - p.y) != face.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (changed, 200);
}

TEST (Panels, TheAboutPageIsDarkWhereTheLightVersionTextGoes)
{
    const auto about = imageOf (A::aboutPanel);
    const auto& v = L::versionBadge;
    const auto& p = L::aboutPanel;
    double brightest = 0;
    // The version badge's rectangle is shifted into about-page coordinates; every pixel there must
    // stay below luminance 80.
    for (int y = v.y - p.y; y < v.bottom() - p.y; ++y)
        for (int x = v.x - p.x; x < v.right() - p.x; ++x)
            brightest = std::max (brightest, luminance (about.getPixelAt (x, y)));
    EXPECT_LT (brightest, 80.0);
}

// ------------------------------------------------------------------------------------------
// The image cache

TEST (ImageCache, DecodesEachArrayOnceAndHandsOutTheSamePixels)
{
    // Two loads by index and one by array address and size must share one pixel buffer; another
    // asset must not.
    const auto first = imageOf (A::rotaryKnob);
    const auto second = imageOf (A::rotaryKnob);
    const auto viaAddress = A::load (A::bytesOf (A::rotaryKnob).data, A::bytesOf (A::rotaryKnob).size);
    EXPECT_EQ (first.getPixelData(), second.getPixelData());
    EXPECT_EQ (first.getPixelData(), viaAddress.getPixelData());
    EXPECT_NE (first.getPixelData(), imageOf (A::spareKnob).getPixelData());
}

TEST (SpareKnob, IsCompiledInAndDrawsAStrongerOutlineThanTheRotaryKnob)
{
    // Counts opaque-enough dark pixels (alpha above 128, luminance below 110) in the top 31 rows
    // and left 32 columns; the spare knob needs more than 20 beyond the rotary knob.
    auto darkShare = [] (const juce::Image& image)
    {
        int dark = 0;
        for (int y = 0; y < 31; ++y)
            for (int x = 0; x < 32; ++x)
            {
                const auto c = image.getPixelAt (x, y);
                dark += c.getAlpha() > 128 && luminance (c) < 110.0 ? 1 : 0;
            }
        return dark;
    };
    EXPECT_GT (darkShare (imageOf (A::spareKnob)), darkShare (imageOf (A::rotaryKnob)) + 20);
}
} // namespace
