// The angle texts of the three fields: whole numbers only, any integer folded
// into 0..359.
#include "NavigationLogic.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <stdexcept>
#include <string>

namespace {

TEST(AngleText, NormalisesEveryIntegerIntoOneTurn)
{
    // The extremes catch overflow and the sign of the remainder: INT_MIN % 360 is -128 in C++,
    // which one turn more brings to 232.
    const std::pair<int, int> table[] = {{0, 0},     {-5, 355},  {365, 5},        {360, 0},
                                         {-360, 0},  {719, 359}, {INT_MAX, 127},  {INT_MIN, 232}};
    for (const auto& [in, out] : table)
        EXPECT_EQ(NavigationLogic::normalizeAngle(in), out) << in;
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> any(INT_MIN, INT_MAX);
    for (int i = 0; i < 10000; ++i) {
        const int value = any(random);
        const int angle = NavigationLogic::normalizeAngle(value);
        ASSERT_GE(angle, 0) << value;
        ASSERT_LT(angle, 360) << value;
        // Together with the range checks this allows just one answer per value. The subtraction
        // needs long long, as it can drop below INT_MIN.
        ASSERT_EQ((static_cast<long long>(value) - angle) % 360, 0) << value;
    }
}

TEST(AngleText, AcceptsWholeNumbersWithLeadingBlanksAndASign)
{
    // -10 and 720 show that parseAngle() also folds its result into one turn.
    const std::pair<const char*, int> table[] = {{"45", 45}, {" 45", 45}, {"\t45", 45}, {"-10", 350},
                                                 {"+30", 30}, {"720", 0},  {"007", 7}};
    for (const auto& [text, angle] : table)
        EXPECT_EQ(NavigationLogic::parseAngle(text), angle) << text;
}

TEST(AngleText, RejectsEverythingElse)
{
    // Several of these begin with a valid number, so the whole text has to be consumed; the blank
    // in "45 " is refused although leading ones pass. The bytes after 45 are a UTF-8 degree sign.
    for (const char* text : {"", " ", "45\xc2\xb0", "4 5", "45 ", "x", "4.5", "0x10", "1e2", "--3"})
        EXPECT_THROW(NavigationLogic::parseAngle(text), std::invalid_argument) << '"' << text << '"';
    // Too large for an int: the conversion's own exception, which the engine
    // treats as an invalid angle.
    for (const char* text : {"99999999999", "-2147483649"})
        EXPECT_THROW(NavigationLogic::parseAngle(text), std::out_of_range) << text;
}

} // namespace
