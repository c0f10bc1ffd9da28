// The text field's character layout over the fixed glyph measure: pen and ink
// positions, tabs, newlines and the empty line after a final newline, kerning
// only between letters, the password mask, word wrap carrying a word over and
// breaking a word longer than the line, and the code point count.
#include "GuiCharLayout.h"
#include "fixed_measure.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

const int kLeft = 0;
const int kBaseline = 20;
const int kLineHeight = 16;

struct LayoutCase
{
    const char* what;
    std::string text;
    bool wordWrap;
    int wrapLimit;
    // Each line's characters, top down ('|' for a tab, '~' for a newline).
    std::vector<std::string> lines;
    // The x of every entry in order.
    std::vector<int> xs;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.what;
}

GuiCharLayoutOptions options(bool wordWrap, int wrapLimit)
{
    GuiCharLayoutOptions o;
    o.left = kLeft;
    o.baseline = kBaseline;
    o.lineHeight = kLineHeight;
    o.wrapLimit = wrapLimit;
    o.wordWrap = wordWrap;
    o.tabWidth = 40;
    return o;
}

std::vector<std::string> linesOf(const std::vector<CharMetrics>& chars)
{
    std::map<int, std::string> byBaseline;
    for (const CharMetrics& c : chars)
        byBaseline[c.y] += c.codepoint == '\t' ? '|' : c.codepoint == '\n' ? '~' : static_cast<char>(c.codepoint);
    std::vector<std::string> lines;
    int expected = kBaseline;
    for (const auto& [y, text] : byBaseline) {
        EXPECT_EQ(y, expected) << "lines are one line height apart";
        expected += kLineHeight;
        lines.push_back(text);
    }
    return lines;
}

class CharLayout : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(CharLayout, PlacesEveryCharacter)
{
    const LayoutCase& c = GetParam();
    testsupport::FixedGlyphMeasure measure;
    std::vector<CharMetrics> chars{{7, 7, 7, 7}};
    GuiLayoutChars(c.text, options(c.wordWrap, c.wrapLimit), measure, chars);
    EXPECT_EQ(linesOf(chars), c.lines);
    std::vector<int> xs;
    for (const CharMetrics& m : chars)
        xs.push_back(m.x);
    EXPECT_EQ(xs, c.xs);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CharLayout,
    ::testing::Values(
        // The ink starts one pixel right of the pen; the pen moves ten.
        LayoutCase{"letters", "ab", false, 1000, {"ab"}, {1, 11}},
        LayoutCase{"a tab is forty pixels wide", "a\tb", false, 1000, {"a|b"}, {1, 10, 51}},
        LayoutCase{"a newline starts the next line", "a\nb", false, 1000, {"a~", "b"}, {1, 10, 1}},
        LayoutCase{"after a final newline an empty line", "a\n", false, 1000, {"a~", " "}, {1, 10, 0}},
        LayoutCase{"kerning between letters", "AVA", false, 1000, {"AVA"}, {1, 9, 19}},
        LayoutCase{"no kerning across a blank", "A V", false, 1000, {"A V"}, {1, 11, 21}},
        LayoutCase{"without wrap a line runs on", "abc defgh", false, 50, {"abc defgh"},
                   {1, 11, 21, 31, 41, 51, 61, 71, 81}},
        LayoutCase{"wrap carries the word after the last blank over", "abc defgh", true, 50, {"abc ", "defgh"},
                   {1, 11, 21, 31, 1, 11, 21, 31, 41}},
        LayoutCase{"blanks stay at the end of their line", "ab   cd", true, 40, {"ab   ", "cd"},
                   {1, 11, 21, 31, 41, 1, 11}},
        LayoutCase{"a word longer than the line breaks", "abcdef", true, 30, {"abc", "def"}, {1, 11, 21, 1, 11, 21}},
        LayoutCase{"nothing", "", true, 30, {}, {}}));

TEST(CharLayoutEntries, WidthIsTheLargerOfAdvanceAndInkAndTabsAndNewlinesHaveTheirOwn)
{
    testsupport::FixedGlyphMeasure measure;
    std::vector<CharMetrics> chars;
    GuiLayoutChars("a\t\n", options(false, 1000), measure, chars);
    ASSERT_EQ(chars.size(), 4u);
    EXPECT_EQ(chars[0].width, 10);
    EXPECT_EQ(chars[1].width, 40);
    EXPECT_EQ(chars[2].width, 0);
    EXPECT_EQ(chars[3].width, 0);
}

TEST(CharLayoutEntries, APasswordIsAllMaskOnOneLine)
{
    testsupport::FixedGlyphMeasure measure;
    GuiCharLayoutOptions o = options(false, 1000);
    o.password = true;
    o.mask = '*';
    std::vector<CharMetrics> chars;
    EXPECT_EQ(GuiLayoutChars("a\tb\n", o, measure, chars), 4);
    ASSERT_EQ(chars.size(), 4u) << "no empty line after the newline";
    for (size_t i = 0; i < chars.size(); ++i) {
        EXPECT_EQ(chars[i].codepoint, '*');
        EXPECT_EQ(chars[i].x, 1 + 10 * static_cast<int>(i));
        EXPECT_EQ(chars[i].y, kBaseline);
    }
}

TEST(CharLayoutEntries, CountsCodePointsAndAStrayByteAsOne)
{
    testsupport::FixedGlyphMeasure measure;
    std::vector<CharMetrics> chars;
    EXPECT_EQ(GuiLayoutChars("Zasn\xC4\x9B" "\xC4", options(false, 1000), measure, chars), 6);
    ASSERT_EQ(chars.size(), 6u);
    EXPECT_EQ(chars[4].codepoint, 0x11B);
    EXPECT_EQ(chars[5].codepoint, 0xFFFD);
}

} // namespace
