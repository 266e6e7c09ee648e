// The shared look and feel resolves the editor's typeface names to the compiled-in stand-ins,
// the same on every machine, whatever fonts the machine has installed.
#include "ControlTestSupport.h"

#include "controls/QVLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
struct FontCase
{
    const char* requested;
    int style;
    const char* family;
    const char* face;
};

void PrintTo (const FontCase& c, std::ostream* os)
{
    *os << c.requested << " style " << c.style;
}

class TypefaceMapping : public ::testing::TestWithParam<FontCase>
{
protected:
    void SetUp() override { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    void TearDown() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    QVLookAndFeel lookAndFeel;
};

TEST_P (TypefaceMapping, ResolvesTheRequestedNameToTheCompiledInFace)
{
    const auto& row = GetParam();
    const juce::Font font (row.requested, 12.0f, row.style);
    const auto typeface = font.getTypefacePtr();

    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), row.family);
    EXPECT_EQ (typeface->getStyle(), row.face);
}

const FontCase fontCases[] = {
    { "Verdana", juce::Font::plain, "DejaVu Sans", "Book" },
    { "Verdana", juce::Font::bold, "DejaVu Sans", "Bold" },
    { "Arial", juce::Font::plain, "Liberation Sans", "Regular" },
    { "Arial", juce::Font::bold, "Liberation Sans", "Bold" },
    { "Arial", juce::Font::bold | juce::Font::italic, "Liberation Sans", "Bold" },
};

INSTANTIATE_TEST_SUITE_P (Names, TypefaceMapping, ::testing::ValuesIn (fontCases));

// The framework caches typefaces by name: one looked up before the look and feel existed must
// not stay the framework's own answer (on Linux a nameless face that borrows the glyphs of
// whatever sans-serif font the machine has).
TEST (TypefaceMappingOrder, NamesLookedUpBeforeTheLookAndFeelExistedAreResolvedAgain)
{
    juce::Typeface::clearTypefaceCache();
    EXPECT_NE (juce::Font ("Verdana", 16.6f, juce::Font::plain).getTypefacePtr()->getName(), "DejaVu Sans");
    EXPECT_NE (juce::Font ("Arial", 10.0f, juce::Font::bold).getTypefacePtr()->getName(), "Liberation Sans");

    QVLookAndFeel lookAndFeel;
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);

    EXPECT_EQ (juce::Font ("Verdana", 16.6f, juce::Font::plain).getTypefacePtr()->getName(), "DejaVu Sans");
    EXPECT_EQ (juce::Font ("Arial", 10.0f, juce::Font::bold).getTypefacePtr()->getName(), "Liberation Sans");

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}

} // namespace
