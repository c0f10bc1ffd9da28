// Cutting a line of text to the strip where it shows, with a fake measure
// (every character 10 pixels wide, multi-byte characters counted once).
#include "GuiTextFit.h"
#include "fixed_measure.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// GuiFitTextSpan takes a text placed at x and a strip from clipLeft to clipRight, and gives back
// the piece to draw and the x to draw it at. It learns widths only through a callback, which lets
// the tests count the measurements or make them fail. measureCalls is shared by the tests that use
// tenPerCharacter(), so a test that reads the count resets it first.
int measureCalls = 0;

bool tenPerCharacter(const std::string& text, int& width)
{
    ++measureCalls;
    return testsupport::tenPixelsPerCharacter(text, width);
}

struct FitCase
{
    const char* what;
    const char* text;
    int x, clipLeft, clipRight;
    const char* expectText;
    int expectX;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.what;
}

class TextFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(TextFit, KeepsTheWholeCharactersInsideTheStrip)
{
    const FitCase& c = GetParam();
    GuiTextSpan span;
    ASSERT_TRUE(GuiFitTextSpan(c.text, c.x, c.clipLeft, c.clipRight, tenPerCharacter, span));
    EXPECT_EQ(span.text, c.expectText);
    EXPECT_EQ(span.x, c.expectX);
    int width = 0;
    tenPerCharacter(span.text, width);
    // When nothing is left, x may lie past the strip, as 300 does for a strip ending at 200; max()
    // lets that empty text pass.
    EXPECT_LE(span.x + width, std::max(c.clipRight, span.x)) << "never past the right edge";
}

// At x 65 the letters start at 65, 75, 85 and 95; d reaches 105, into the strip at 100, so it is
// the first one kept and x becomes 95. With all three letters of abc dropped, x ends at 0 + 30 =
// 30.
INSTANTIATE_TEST_SUITE_P(Table, TextFit, ::testing::Values(
    FitCase{"fits as it is", "abcde", 100, 100, 150, "abcde", 100},
    FitCase{"cut at the right edge", "abcdefgh", 100, 100, 150, "abcde", 100},
    FitCase{"a partly visible last character is dropped", "abcdefgh", 100, 100, 155, "abcde", 100},
    FitCase{"characters left of the strip are dropped", "abcdefgh", 60, 100, 200, "efgh", 100},
    FitCase{"a partly hidden first character stays", "abcdefgh", 65, 100, 200, "defgh", 95},
    FitCase{"cut on both sides", "abcdefghijklmnop", 0, 30, 80, "defgh", 30},
    FitCase{"entirely left of the strip", "abc", 0, 100, 200, "", 30},
    FitCase{"entirely right of the strip", "abc", 300, 100, 200, "", 300},
    FitCase{"empty strip", "abc", 100, 100, 100, "", 100},
    FitCase{"strip narrower than one character", "abc", 100, 100, 105, "", 100},
    FitCase{"empty text", "", 100, 100, 200, "", 100},
    FitCase{"multi-byte characters are never split", "\xC3\xA4\xC3\xB6\xC3\xBC\xE2\x82\xAC", 100, 100, 130,
            "\xC3\xA4\xC3\xB6\xC3\xBC", 100}));

TEST(TextFitCost, LongTextIsCutWithLogarithmicallyManyMeasurements)
{
    const std::string text(100000, 'x');
    measureCalls = 0;
    GuiTextSpan span;
    // Halving 100000 letters down to one takes about 17 steps, so 25 leaves some slack, while
    // trying letter by letter from the far end would not pass.
    ASSERT_TRUE(GuiFitTextSpan(text, 0, 0, 200, tenPerCharacter, span));
    EXPECT_EQ(span.text.size(), 20u);
    EXPECT_LT(measureCalls, 25);
}

TEST(TextFitFailure, AFailingMeasureIsReported)
{
    GuiTextSpan span;
    const GuiTextMeasure broken = [](const std::string&, int&) { return false; };
    EXPECT_FALSE(GuiFitTextSpan("abc", 0, 0, 100, broken, span));
    // Here x 0 is left of clipLeft 10, so there is a left part to measure as well.
    EXPECT_FALSE(GuiFitTextSpan("abc", 0, 10, 100, broken, span)) << "also while dropping the left part";
    EXPECT_TRUE(span.text.empty());
}

} // namespace
