// The number rule: from the first character, fixed or scientific notation,
// finite values only; the quick reading of plain decimals gives exactly what
// the general one gives.
#include "GpxNumber.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

// Reading starts at the very first character and stops where the number ends: "812m" gives 812,
// and "0x10" gives the 0 before the x. A leading blank or plus, a word for a non-finite value, or
// an overflow such as 1e999 makes the call return false.
TEST(GpxNumber, Forms)
{
    struct Case {
        const char* text;
        bool read;
        double value;
    };
    const Case cases[] = {
        {"47.1234567", true, 47.1234567}, {"-8.5", true, -8.5},   {"12", true, 12.0},     {"812m", true, 812.0},
        {"1e3", true, 1000.0},           {"-0", true, -0.0},      {"5.", true, 5.0},      {".5", true, 0.5},
        {"0x10", true, 0.0},             {" 5", false, 0.0},      {"+5", false, 0.0},     {"abc", false, 0.0},
        {"nan", false, 0.0},             {"-inf", false, 0.0},    {"1e999", false, 0.0},  {"", false, 0.0},
        {"123456789012345678901234567890", true, 123456789012345678901234567890.0},
    };
    for (const Case& c : cases) {
        double value = 0.0;
        EXPECT_EQ(GpxReadNumber(c.text, &value), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(value, c.value) << c.text;
            // -0.0 and 0.0 compare equal, so only the sign bit shows that "-0" kept its minus.
            EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
        }
    }
}

TEST(GpxNumber, PlainDecimalsReadExactlyAsTheGeneralRule)
{
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937_64 random(3);
    for (int i = 0; i < 200000; ++i) {
        char text[64];
        const int integer = static_cast<int>(random() % 4);
        // A quarter of the texts have one digit before the point, a quarter up to three, and half
        // up to eleven. With up to 18 decimals that makes 29 digits at most, more than a 64-bit
        // integer or a double can hold exactly, so a quick reading must notice when it no longer
        // applies.
        const unsigned long long whole = random() % (integer == 0 ? 10 : integer == 1 ? 1000 : 100000000000ULL);
        const int decimals = static_cast<int>(random() % 19);
        std::string digits;
        for (int d = 0; d < decimals; ++d)
            digits += static_cast<char>('0' + random() % 10);
        std::snprintf(text, sizeof text, "%s%llu%s%s", random() % 2 ? "-" : "", whole, decimals ? "." : "",
                      digits.c_str());
        double expected = 0.0;
        std::from_chars(text, text + std::strlen(text), expected, std::chars_format::general);
        double value = 0.0;
        ASSERT_TRUE(GpxReadNumber(text, &value)) << text;
        // The comparison is exact on purpose: a result off by the last bit counts as a failure.
        ASSERT_EQ(value, expected) << text;
    }
}
