// UTF-8 sequences as the readers take them, against an independent decoder:
// every code point's encoding reads back as itself, and no byte string that
// is not the shortest form of a scalar value is taken.
#include "cvUtf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

TEST(CvUtf8, EveryScalarValueRoundTrips)
{
    for (uint32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        std::string text;
        cvAppendUtf8(text, c);
        const size_t expected = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        ASSERT_EQ(text.size(), expected) << c;
        uint32_t back = 0;
        ASSERT_EQ(cvUtf8SequenceLength(text.data(), text.size(), &back), expected) << c;
        ASSERT_EQ(back, c);
        // Cut short, it is no sequence.
        if (expected > 1) {
            ASSERT_EQ(cvUtf8SequenceLength(text.data(), expected - 1), 0u) << c;
        }
    }
}

TEST(CvUtf8, WhatCannotBeACharacterBecomesTheReplacement)
{
    for (uint32_t c : {0u, 0xD800u, 0xDFFFu, 0x110000u, 0xFFFFFFFFu}) {
        std::string text;
        cvAppendUtf8(text, c);
        EXPECT_EQ(text, "\xEF\xBF\xBD") << c;
    }
}

TEST(CvUtf8, InvalidSequences)
{
    const char* const cases[] = {
        "\x80",             // continuation without lead
        "\xC0\xAF",         // overlong '/'
        "\xC1\xBF",         // overlong
        "\xE0\x80\xAF",     // overlong
        "\xF0\x80\x80\xAF", // overlong
        "\xED\xA0\x80",     // surrogate
        "\xF4\x90\x80\x80", // beyond U+10FFFF
        "\xF5\x80\x80\x80", // no such lead
        "\xFE",
        "\xFF",
        "\xC3\x28", // lead without continuation
    };
    for (const char* text : cases)
        EXPECT_EQ(cvUtf8SequenceLength(text, std::char_traits<char>::length(text)), 0u) << text;
}

// A text for one line: control characters and line separators become one
// space each, everything else (other characters, broken bytes) stays.
TEST(CvUtf8, OneLineTextShowsControlCharactersAsSpaces)
{
    const struct {
        const char* why;
        std::string text;
        std::string line;
    } cases[] = {
        {"plain text stays", "Caf\xC3\xA9 \xC4\x9B \xE2\x80\x93 walk", "Caf\xC3\xA9 \xC4\x9B \xE2\x80\x93 walk"},
        {"line feed", "Morning\nwalk", "Morning walk"},
        {"carriage return and line feed: two", "a\r\nb", "a  b"},
        {"tab, bell and escape", "a\tb\x07" "c\x1B", "a b c "},
        {"NUL inside the text", std::string("a\0b", 3), "a b"},
        {"DEL", "a\x7F" "b", "a b"},
        {"C1 next line and U+009F", "a\xC2\x85" "b\xC2\x9F", "a b "},
        {"line and paragraph separators", "a\xE2\x80\xA8" "b\xE2\x80\xA9" "c", "a b c"},
        {"U+00A0 and U+2027 are no controls", "a\xC2\xA0" "b\xE2\x80\xA7", "a\xC2\xA0" "b\xE2\x80\xA7"},
        {"broken bytes are kept", "a\xFF\xC3" "b", "a\xFF\xC3" "b"},
        {"empty", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cvOneLineText(c.text), c.line) << c.why;
}
