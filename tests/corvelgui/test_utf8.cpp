// UTF-8 walking of the text controls: well-formed sequences, and every kind of
// broken input reading as U+FFFD for exactly one byte.
#include "GuiUtf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs tables of byte strings through the UTF-8 decoder and through the helpers that count
// characters and convert between character indices and byte offsets. They share one notion of a
// step: a decoded sequence, or a single byte where decoding fails. The counts and offsets expected
// for broken text therefore follow from the decoder's results.
struct DecodeCase
{
    // Becomes the test's name suffix, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::string bytes;
    unsigned consumed;
    unsigned long cp;
};

class Utf8Decode : public ::testing::TestWithParam<DecodeCase>
{
};

TEST_P(Utf8Decode, ReadsOneStep)
{
    const DecodeCase& c = GetParam();
    unsigned long cp = 0;
    EXPECT_EQ(read_utf8_char(c.bytes.data(), static_cast<unsigned>(c.bytes.size()), &cp), c.consumed);
    EXPECT_EQ(cp, c.cp);
}

// Split literals such as "\x80" "A" are needed because a hex escape would take the A as another
// digit. For C3 A4 the value is 3 * 64 + 0x24 = 0xE4.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decode,
    ::testing::Values(DecodeCase{"empty", "", 0, 0xFFFD}, DecodeCase{"ascii", "A", 1, 'A'},
                      DecodeCase{"nul", std::string(1, '\0'), 1, 0}, DecodeCase{"two_bytes", "\xC3\xA4x", 2, 0xE4},
                      DecodeCase{"three_bytes", "\xE2\x82\xAC", 3, 0x20AC},
                      DecodeCase{"four_bytes", "\xF0\x9F\x98\x80", 4, 0x1F600},
                      DecodeCase{"stray_continuation", "\x80" "A", 1, 0xFFFD},
                      DecodeCase{"truncated_two", "\xC3", 1, 0xFFFD},
                      DecodeCase{"truncated_three", "\xE2\x82", 1, 0xFFFD},
                      DecodeCase{"bad_continuation", "\xE2" "A" "\xAC", 1, 0xFFFD},
                      DecodeCase{"lead_f8", "\xF8\x88\x80\x80\x80", 1, 0xFFFD},
                      DecodeCase{"lead_ff", "\xFF", 1, 0xFFFD},
                      DecodeCase{"overlong_accepted", "\xC0\xAF", 2, 0x2F},
                      DecodeCase{"surrogate_accepted", "\xED\xA0\x80", 3, 0xD800}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(Utf8, LengthLimitCutsASequenceShort)
{
    const std::string euro = "\xE2\x82\xAC";
    unsigned long cp = 0;
    // The third byte exists in the string but lies past the given length, so it must not complete
    // the sequence.
    EXPECT_EQ(read_utf8_char(euro.data(), 2, &cp), 1u);
    EXPECT_EQ(cp, 0xFFFDul);
}

TEST(Utf8, CountsDecodeSteps)
{
    struct
    {
        std::string text;
        unsigned count;
    } cases[] = {{"", 0}, {"abc", 3}, {"a\xC3\xA4\xE2\x82\xAC", 3}, {"\xE2\x82", 2}, {"\x80\x80\x80", 3},
                 {"\xF0\x9F\x98\x80!", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(countCodepoints(c.text.data(), static_cast<unsigned>(c.text.size())), c.count) << c.text;
}

TEST(Utf8, IndexToByteOffsetStopsAtTheEnd)
{
    const std::string s = "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80";
    // The characters take 1, 2, 3 and 4 bytes, giving starts 0, 1, 3, 6 and the end 10, where
    // larger indices stay.
    const unsigned expected[] = {0, 1, 3, 6, 10, 10, 10};
    for (unsigned i = 0; i < 7; ++i)
        EXPECT_EQ(utf8_char_index_to_byte_offset(s, i), expected[i]) << i;
    EXPECT_EQ(utf8_char_index_to_byte_offset("", 3), 0u);
    EXPECT_EQ(utf8_char_index_to_byte_offset("\xE2\x82", 1), 1u) << "a broken sequence is one byte per step";
}

TEST(Utf8, ByteOffsetToIndexCountsTheStepsStartingBefore)
{
    const std::string s = "a\xC3\xA4\xE2\x82\xAC";
    // Offset 2 is inside the second character, which started at 1, so two steps count. Offsets 7
    // and 8 lie past the 6 bytes and stay at 3.
    const unsigned expected[] = {0, 1, 2, 2, 3, 3, 3, 3, 3};
    for (unsigned offset = 0; offset < 9; ++offset)
        EXPECT_EQ(utf8_byte_offset_to_char_index(s, offset), expected[offset]) << offset;
    for (unsigned i = 0; i <= 3; ++i)
        EXPECT_EQ(utf8_byte_offset_to_char_index(s, utf8_char_index_to_byte_offset(s, i)), i) << "round trip " << i;
}

} // namespace
