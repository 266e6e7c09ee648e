// The panels and labels: the two backgrounds, the about panel and its invisible opener, the
// version label and the delay arrow.
#include "ControlTestSupport.h"

#include "controls/QVLookAndFeel.h"
#include "controls/qGUIArrowHorizontalRight.h"
#include "controls/qGUIDelayBGZT.h"
#include "controls/qGUIDelayZTVersionInfo.h"
#include "controls/qGUIInfoButton.h"
#include "controls/qGUILinkModeBGZT.h"
#include "controls/qGUIPluginVersion.h"

#include <gtest/gtest.h>

namespace A = qv::assets;
namespace T = qv::test;

namespace
{
// The backdrop handed to the render and picture helpers: with it, any pixel a control leaves
// unpainted stays fully transparent, so inkBounds finds only what the control drew.
const juce::Colour transparent { 0x00000000 };

TEST (Backgrounds, DrawTheirPictureUnscaledAtTheirSize)
{
    qGUIDelayBGZT main;
    qGUILinkModeBGZT link;

    // The constructors size each panel themselves, at the origin until an owner moves it.
    EXPECT_EQ (main.getBounds(), juce::Rectangle<int> (0, 0, 525, 312));
    EXPECT_EQ (link.getBounds(), juce::Rectangle<int> (0, 0, 421, 112));
    // Equal pixel-data pointers show that the panel holds the cached image of its asset rather
    // than a copy decoded on its own.
    EXPECT_EQ (main.backgroundImage.getPixelData(), A::load (A::mainBackground).getPixelData());
    EXPECT_EQ (link.backgroundImage.getPixelData(), A::load (A::linkPanelBackground).getPixelData());

    // Both are opaque, so their white underlay never shows and they cover whatever lies below.
    EXPECT_EQ (T::differingPixels (T::render (main, transparent),
                                   T::expectedPicture (A::load (A::mainBackground), 1, false, transparent)),
               0);
    EXPECT_EQ (T::differingPixels (T::render (link, transparent),
                                   T::expectedPicture (A::load (A::linkPanelBackground), 1, false, transparent)),
               0);
    // The same pixels over the default backdrop and over a transparent one show that nothing below
    // the panel shows through.
    EXPECT_EQ (T::differingPixels (T::render (main), T::render (main, transparent)), 0);
}

// With two physical pixels per logical one, the three pictures come from the 2x set, unscaled.
TEST (BackgroundsAndAboutPanel, DrawTheirDoubleSizePictureAtScaleTwo)
{
    qGUIDelayBGZT main;
    qGUILinkModeBGZT link;
    qGUIDelayZTVersionInfo about;

    // A reference to the common Component base lets one loop render three different control types.
    struct Row
    {
        juce::Component& panel;
        A::Index asset;
    };
    for (const auto& row :
         { Row { main, A::mainBackground }, Row { link, A::linkPanelBackground }, Row { about, A::aboutPanel } })
    {
        // One pass, no white fill, over a transparent backdrop: the 2x picture drawn pixel for
        // pixel, with no rescaling.
        const auto expected = T::expectedPicture (A::load (row.asset, A::Density::twice), 1, false, transparent);
        EXPECT_EQ (T::differingPixels (T::renderAtScale (row.panel, 2.0f, transparent), expected), 0)
            << A::catalog[row.asset].file;
    }
}

// The about panel and the info area are plain buttons: a click reaches the listeners and
// changes nothing in the control.
TEST (AboutPanelAndInfoArea, AClickOnlyCallsTheListeners)
{
    qGUIDelayZTVersionInfo about;
    qGUIInfoButton info;

    // The casts give the initializer list a single element type, so both controls run through the
    // same checks.
    for (juce::Button* button : { static_cast<juce::Button*> (&about), static_cast<juce::Button*> (&info) })
    {
        T::ButtonEvents events;
        button->addListener (&events);
        const auto before = T::render (*button);
        const bool visibleBefore = button->isVisible();

        // Two clicks must be reported as two separate events, and the control's state and picture
        // must not change after either.
        T::click (*button);
        T::click (*button);

        EXPECT_EQ (events.clicks, 2);
        EXPECT_FALSE (button->getToggleState());
        EXPECT_EQ (button->isVisible(), visibleBefore);
        EXPECT_EQ (T::differingPixels (T::render (*button), before), 0);
        button->removeListener (&events);
    }
}

TEST (AboutPanel, DrawsItsPictureWhateverTheMouseDoes)
{
    qGUIDelayZTVersionInfo about;

    EXPECT_EQ (about.getBounds(), juce::Rectangle<int> (0, 0, 502, 249));
    EXPECT_TRUE (about.getName().isEmpty());
    EXPECT_EQ (about.aboutImage.getPixelData(), A::load (A::aboutPanel).getPixelData());

    const auto expected = T::expectedPicture (A::load (A::aboutPanel), 1, false, transparent);
    // Each button state must paint exactly the same picture, so there is no hover or pressed
    // variant.
    for (const auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
    {
        about.setState (state);
        EXPECT_EQ (T::differingPixels (T::render (about, transparent), expected), 0)
            << "button state " << static_cast<int> (state);
    }
}

TEST (InfoArea, IsAnInvisibleClickArea)
{
    qGUIInfoButton info;

    EXPECT_EQ (info.getBounds(), juce::Rectangle<int> (0, 0, 130, 55));
    EXPECT_TRUE (info.getName().isEmpty());
    for (const auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
    {
        info.setState (state);
        // An empty ink rectangle over the transparent backdrop means that nothing is drawn in any
        // state.
        EXPECT_TRUE (T::inkBounds (T::render (info, transparent)).isEmpty())
            << "button state " << static_cast<int> (state);
    }
}

// ------------------------------------------------------------------------------------------
// The version label

TEST (VersionLabel, IsAStyledFrameworkLabel)
{
    qGUIPluginVersion badge;
    // ASSERT stops the test here, so the dereference below never meets a null label.
    ASSERT_NE (badge.versionLabel, nullptr);
    const auto& label = *badge.versionLabel;

    EXPECT_EQ (badge.getBounds(), juce::Rectangle<int> (0, 0, 80, 20));
    EXPECT_EQ (label.getParentComponent(), &badge);
    EXPECT_TRUE (label.isVisible());
    EXPECT_EQ (label.getName(), "new label");
    EXPECT_EQ (label.getText(), "R1.0.0");
    EXPECT_EQ (label.getFont().getTypefaceName(), "Verdana");
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 16.6f);
    EXPECT_EQ (label.getFont().getStyleFlags(), juce::Font::plain);
    EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::centredLeft));
    EXPECT_FALSE (label.isEditableOnSingleClick());
    EXPECT_FALSE (label.isEditableOnDoubleClick());
    EXPECT_FALSE (label.doesLossOfFocusDiscardChanges());
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xFFFBFBFB));
    EXPECT_EQ (label.findColour (juce::TextEditor::textColourId), juce::Colour (0xFF000000));
    EXPECT_EQ (label.findColour (juce::TextEditor::backgroundColourId), juce::Colour (0x00000000));
}

// The label stays 80 x 20 whatever the owner does; a narrower badge clips the text's right end.
TEST (VersionLabel, KeepsItsSizeAndIsClippedByANarrowerOwner)
{
    // With the shared look and feel, "Verdana" resolves to the compiled-in face, so the ink
    // measured below is the same on every machine. It is reset at the end so that later tests get
    // the framework default.
    QVLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    juce::Component editor;
    editor.setSize (80, 20);
    qGUIPluginVersion badge;
    editor.addAndMakeVisible (badge);
    // The long text runs past column 70 of the 80-wide label, so clipping by a 70-wide owner
    // becomes visible.
    badge.versionLabel->setText ("R1.2.0 WWWW", juce::dontSendNotification);

    struct Row
    {
        int ownerWidth;
        bool inkBeyond70;
    };
    // At owner width 80 the ink reaches past column 70. At 70 the badge clips its child, so no
    // pixel right of column 70 is inked, although the label itself stays 80 wide.
    for (const auto& row : { Row { 80, true }, Row { 70, false } })
    {
        badge.setBounds (0, 0, row.ownerWidth, 20);
        EXPECT_EQ (badge.versionLabel->getBounds(), juce::Rectangle<int> (0, 0, 80, 20))
            << "owner width " << row.ownerWidth;

        const auto ink = T::inkBounds (T::render (editor, transparent));
        ASSERT_FALSE (ink.isEmpty());
        // Ink that starts within the first 8 columns shows the text is aligned left rather than
        // centred.
        EXPECT_LE (ink.getX(), 8) << "left-aligned";
        EXPECT_EQ (ink.getRight() > 70, row.inkBeyond70) << "owner width " << row.ownerWidth;
    }

    // Moving the badge keeps the label's size too.
    badge.setBounds (266, 165, 70, 20);
    EXPECT_EQ (badge.versionLabel->getBounds(), juce::Rectangle<int> (0, 0, 80, 20));

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

// ------------------------------------------------------------------------------------------
// The delay arrow

TEST (DelayArrow, StartsAsDescribed)
{
    qGUIArrowHorizontalRight arrow;
    EXPECT_EQ (arrow.getBounds(), juce::Rectangle<int> (0, 0, 135, 20));
    EXPECT_EQ (arrow.areaWidth, 135);
    EXPECT_EQ (arrow.areaHeight, 20);
    EXPECT_EQ (arrow.arrowColour, juce::Colour (0x99394A4F));

    // The area fields follow setSize, so the arrow's geometry is updated on every resize and not
    // only at construction.
    arrow.setSize (48, 30);
    EXPECT_EQ (arrow.areaWidth, 48);
    EXPECT_EQ (arrow.areaHeight, 30);
}

// Each case pairs an area width and a value with the expected truncated tip position. For example,
// 48 * 0.35 = 16.8 truncates to 16, and 48 * 0.999 = 47.952 truncates to 47.
struct ArrowCase
{
    int areaWidth;
    float v;
    int length;
};

void PrintTo (const ArrowCase& c, std::ostream* os)
{
    *os << "width " << c.areaWidth << " at " << c.v;
}

class DelayArrowLength : public ::testing::TestWithParam<ArrowCase>
{
};

// The tip lies at areaWidth * v truncated; the shaft starts at the left edge, at half height.
TEST_P (DelayArrowLength, TruncatesAndDrawsTheTipThere)
{
    const auto& row = GetParam();
    qGUIArrowHorizontalRight arrow;
    arrow.setSize (row.areaWidth, 20);
    // An opaque colour and a known thickness make the drawn extent measurable. The default colour
    // has partial alpha, and the expected height of 8 rests on this thickness of 4.
    arrow.arrowColour = juce::Colour (0xFF96999C);
    arrow.thickness = 4.0f;

    arrow.setArrowValue (row.v);
    EXPECT_EQ (arrow.arrowLength, row.length);

    const auto ink = T::inkBounds (T::render (arrow, transparent));
    EXPECT_EQ (ink.getX(), 0);
    EXPECT_EQ (ink.getRight(), row.length) << "the last inked column is the one left of the tip";
    // A top margin equal to the bottom margin gives Y + bottom = 20. For example, ink in rows 6 to
    // 13 has Y 6 and bottom 14.
    EXPECT_EQ (ink.getY() + ink.getBottom(), 20) << "symmetric about the middle row";
    EXPECT_EQ (ink.getHeight(), 8) << "arrowhead twice the thickness";
}

// 48 * 0.5 = 24 exactly, and 135 * 0.999 = 134.865 truncates to 134. Only a value of 1.0 reaches
// the full width.
const ArrowCase arrowCases[] = {
    { 48, 1.0f, 48 }, { 48, 0.5f, 24 }, { 48, 0.999f, 47 }, { 48, 0.35f, 16 }, { 135, 1.0f, 135 }, { 135, 0.999f, 134 },
};

// Each row becomes its own test, named by its index and printed through PrintTo as its width and
// value.
INSTANTIATE_TEST_SUITE_P (Values, DelayArrowLength, ::testing::ValuesIn (arrowCases));
} // namespace
