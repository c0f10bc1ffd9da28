// Front elision of paths with a measure of 10 pixels per character, so the
// expected tails can be read off the table.
#include <gtest/gtest.h>

#include "GuiPathElide.h"
#include "fixed_measure.h"

namespace {

// Passes a text, a pixel width and a measure callback to GuiElidePathFront and compares the result
// byte for byte. The table covers widths with a measure that works, and the last test a measure
// that fails. The ellipsis is one character of three UTF-8 bytes, so it takes 10 pixels.
const std::string kEllipsis = "\xE2\x80\xA6";

using testsupport::tenPixelsPerCharacter;

struct ElideCase
{
    const char* what;
    std::string text;
    int width;
    std::string expected;
};

void PrintTo(const ElideCase& c, std::ostream* os)
{
    *os << c.what;
}

class PathElide : public ::testing::TestWithParam<ElideCase> {};

TEST_P(PathElide, KeepsLongestTailFromASeparator)
{
    const ElideCase& c = GetParam();
    EXPECT_EQ(GuiElidePathFront(c.text, c.width, tenPixelsPerCharacter), c.expected) << c.what;
}

// At 100 pixels the ellipsis leaves room for 9 characters, exactly "/file.txt". At 120 there is
// room for 11, "er/file.txt", which is cut forward to the separator. At 80 the 7 characters
// "ile.txt" hold no separator and stay as they are.
INSTANTIATE_TEST_SUITE_P(Table, PathElide, ::testing::Values(
    ElideCase{"fits", "/home/a.gpx", 110, "/home/a.gpx"},
    ElideCase{"empty text fits", "", 0, ""},
    ElideCase{"tail starts at a separator", "/home/user/file.txt", 100, kEllipsis + "/file.txt"},
    ElideCase{"tail moved forward to the next separator", "/home/user/file.txt", 120, kEllipsis + "/file.txt"},
    ElideCase{"tail without a separator after it", "/home/user/file.txt", 80, kEllipsis + "ile.txt"},
    ElideCase{"backslash separates too", "C:\\Users\\me\\a.gpx", 80, kEllipsis + "\\a.gpx"},
    ElideCase{"separator as the last byte is not used", "abcdef/", 50, kEllipsis + "def/"},
    ElideCase{"nothing fits", "/home/user/file.txt", 5, kEllipsis},
    ElideCase{"only the ellipsis fits", "/home/user/file.txt", 10, kEllipsis},
    ElideCase{"multi-byte characters are not split", "/\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6", 40,
              kEllipsis + "\xC3\xBC\xC3\xA4\xC3\xB6"}));

TEST(PathElide, TextThatCannotBeMeasuredIsShortened)
{
    // The width of 1000 never limits the text here, so the failure alone forces the cut. With its
    // 3-byte ellipsis "/d/e/f" makes 9 bytes and fails; "d/e/f" makes 8, passes, and moves forward
    // to "/e/f".
    auto failsOnLong = [](const std::string& text, int& width) {
        if (text.size() > 8)
            return false;
        return tenPixelsPerCharacter(text, width);
    };
    EXPECT_EQ(GuiElidePathFront("/a/b/c/d/e/f", 1000, failsOnLong), kEllipsis + "/e/f");
}

} // namespace
