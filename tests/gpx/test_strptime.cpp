// The own strptime: the conversion table, number bounds, names, modifiers,
// and agreement with the C library where both define the same behaviour.
#include "strptime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <random>
#include <string>

namespace
{
// Checks rovanta::strptime in two ways: against a table of hand-written expectations, and against
// the C library's strptime on generated inputs. The table test starts each row from a struct that
// blank() fills with one repeated byte, so a field the parser sets by mistake shows up as a
// changed value. The comparison test starts both structs from zero and builds each input from the
// format itself, mixing in values out of range so that the two parsers must also reject alike.
struct tm blank()
{
    struct tm value;
    std::memset(&value, 0x5a, sizeof value); // fields a format does not name must stay so
    return value;
}

// An int whose four bytes are each 0x5a, as the memset in blank() leaves it. The two values must
// change together, or each unnamed field would count as altered.
const int kUntouched = 0x5a5a5a5a;
} // namespace

// Name rows pin that case is ignored and that a full name wins over its short form: "saturday!"
// leaves "!", while "Thurs" is no full name, so "Thu" is taken and "rs" is left. "Ju" fits no
// month even in its short form and fails.
TEST(Strptime, ConversionTable)
{
    struct Case
    {
        const char* format;
        const char* input;
        const char* rest; // null: the parse fails
        // Counted as struct tm counts: years from 1900, months and days of the year from 0. So
        // 2009-03-06 is 109, 2, 6, and %j reading 366 gives 365. Rows that fail carry zeros here,
        // which are not compared.
        int year, mon, mday, hour, min, sec, yday, wday;
    };
    const int U = kUntouched;
    const Case cases[] = {
        {"%Y-%m-%dT%H:%M:%SZ", "2009-03-06T16:26:23Z", "", 109, 2, 6, 16, 26, 23, U, U},
        {"%Y-%m-%dT%H:%M:%SZ", "2009-03-06T16:26:23Zextra", "extra", 109, 2, 6, 16, 26, 23, U, U},
        {"%Y-%m-%dT%H:%M:%SZ", "2009-03-06T16:26:23.5Z", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"%Y-%m-%dT%H:%M:%SZ", "2009-03-06T16:26:23+01:00", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"%Y", "20091", "1", 109, U, U, U, U, U, U, U},
        {"%Y", "0", "", -1900, U, U, U, U, U, U, U},
        {"%m", "25", "5", U, 1, U, U, U, U, U, U},
        {"%m", "13", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"%m", "0", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"%m", "x", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"%d", "31", "", U, U, 31, U, U, U, U, U},
        {"%e", "7x", "x", U, U, 7, U, U, U, U, U},
        {"%d", "32", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"%H", "23", "", U, U, U, 23, U, U, U, U},
        {"%k", "24", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"%I", "12", "", U, U, U, 0, U, U, U, U},
        {"%l", "11", "", U, U, U, 11, U, U, U, U},
        {"%I %p", "12 PM", "", U, U, U, 12, U, U, U, U},
        {"%I %p", "3 pm", "", U, U, U, 15, U, U, U, U},
        {"%I %p", "3 AM", "", U, U, U, 3, U, U, U, U},
        {"%H %p", "13 PM", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"%M", "59", "", U, U, U, U, 59, U, U, U},
        {"%M", "60", "0", U, U, U, U, 6, U, U, U},
        {"%S", "61", "", U, U, U, U, U, 61, U, U},
        {"%S", "62", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"%j", "366", "", U, U, U, U, U, U, 365, U},
        {"%j", "0", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"%w", "6", "", U, U, U, U, U, U, U, 6},
        {"%w", "7", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"%U %W", "53 0", "", U, U, U, U, U, U, U, U},
        {"%U", "54", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"%y", "69", "", 69, U, U, U, U, U, U, U},
        {"%y", "68", "", 168, U, U, U, U, U, U, U},
        {"%y", "0", "", 100, U, U, U, U, U, U, U},
        {"%C%y", "1905", "", 5, U, U, U, U, U, U, U},
        {"%C %y", "20 69", "", 169, U, U, U, U, U, U, U},
        {"%y %C", "05 19", "", 5, U, U, U, U, U, U, U},
        {"%C", "21", "", 200, U, U, U, U, U, U, U},
        {"%a", "saturday!", "!", U, U, U, U, U, U, U, 6},
        {"%A", "Tue", "", U, U, U, U, U, U, U, 2},
        {"%a", "Thurs", "rs", U, U, U, U, U, U, U, 4},
        {"%a", "Sat", "", U, U, U, U, U, U, U, 6},
        {"%a", "Xyz", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"%b", "September", "", U, 8, U, U, U, U, U, U},
        {"%B", "sept", "t", U, 8, U, U, U, U, U, U},
        {"%h", "MAYDAY", "DAY", U, 4, U, U, U, U, U, U},
        {"%b", "Ju", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"%D", "03/06/09", "", 109, 2, 6, U, U, U, U, U},
        {"%x", "12/31/99", "", 99, 11, 31, U, U, U, U, U},
        {"%R", "16:26", "", U, U, U, 16, 26, U, U, U},
        {"%T", "16:26:23", "", U, U, U, 16, 26, 23, U, U},
        {"%X", "00:00:00", "", U, U, U, 0, 0, 0, U, U},
        {"%r", "04:26:23 PM", "", U, U, U, 16, 26, 23, U, U},
        {"%c", "Fri Mar  6 16:26:23 2009", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"%n%t", " \t\n x", "x", U, U, U, U, U, U, U, U},
        {"%n", "x", "x", U, U, U, U, U, U, U, U},
        {"%%", "%", "", U, U, U, U, U, U, U, U},
        {"%%", "x", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"%EY", "2009", "", 109, U, U, U, U, U, U, U},
        {"%OH", "7", "", U, U, U, 7, U, U, U, U},
        {"%EOm", "4", "", U, 3, U, U, U, U, U, U},
        {"%EEY", "2009", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"%Ef", "2009", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"%q", "1", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"%", "", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {" %H", "7", "", U, U, U, 7, U, U, U, U},
        {"%H %M", "7     8", "", U, U, U, 7, 8, U, U, U},
        {"T", "t", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"%H:%M", "7:", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"%Y", " 2009", nullptr, 0, 0, 0, 0, 0, 0, 0, 0},
        {"", "anything", "anything", U, U, U, U, U, U, U, U},
    };
    for (const Case& c : cases)
    {
        struct tm value = blank();
        const char* rest = rovanta::strptime(c.input, c.format, &value);
        SCOPED_TRACE(std::string(c.format) + " on \"" + c.input + "\"");
        // Failure is judged by the null result alone; what a failed parse leaves in the struct is
        // not pinned.
        if (!c.rest)
        {
            EXPECT_EQ(rest, nullptr);
            continue;
        }
        // Ends the whole test, not just this row, so the rows after it do not run.
        ASSERT_NE(rest, nullptr);
        EXPECT_STREQ(rest, c.rest);
        EXPECT_EQ(value.tm_year, c.year);
        EXPECT_EQ(value.tm_mon, c.mon);
        EXPECT_EQ(value.tm_mday, c.mday);
        EXPECT_EQ(value.tm_hour, c.hour);
        EXPECT_EQ(value.tm_min, c.min);
        EXPECT_EQ(value.tm_sec, c.sec);
        EXPECT_EQ(value.tm_yday, c.yday);
        EXPECT_EQ(value.tm_wday, c.wday);
    }
}

// Numbers, names and literals mean the same to both. The C library also skips
// blanks before a number and derives the weekday and, from %j, the date, so
// the inputs put no blank before a number and those fields are not compared.
TEST(Strptime, AgreesWithTheCLibraryOnGeneratedInputs)
{
    const char* const formats[] = {
        "%Y-%m-%dT%H:%M:%SZ", "%d.%m.%Y %H:%M", "%Y%m%d%H%M%S", "%a %b %d %H:%M:%S %Y",
        "%A, %B %d, %Y", "%j/%Y", "%m/%d/%y", "%I:%M:%S %p", "%D %T", "%R", "%e %h %Y",
    };
    // The last entry here and in months is no real name, so that both parsers get names to refuse.
    // The divisors 8 and 13 in the switch below must follow the lengths of these lists.
    const char* const days[] = {"Sun", "Monday", "tue", "WEDNESDAY", "Thu", "Friday", "sat", "Xday"};
    const char* const months[] = {"Jan", "February", "mar", "APRIL", "May", "Jun", "July", "Aug", "sep",
                                  "October", "Nov", "December", "Smarch"};
    // A fixed seed, so that a failure can be met again on the next run.
    std::mt19937 random(20090306);
    // A number from 0 to high inclusive, padded to two digits about three times in four. Unpadded
    // ones matter most in "%Y%m%d%H%M%S", where nothing separates the fields: month 1 before day
    // 07 gives "107", which reads as month 10 and then 7.
    auto two = [&](int high) {
        char text[8];
        snprintf(text, sizeof text, random() % 4 ? "%02d" : "%d", static_cast<int>(random() % (high + 1)));
        return std::string(text);
    };
    int compared = 0;
    for (int round = 0; round < 20000; ++round)
    {
        const char* format = formats[random() % (sizeof formats / sizeof formats[0])];
        std::string input;
        // Walks the format as the parser would: literals are copied, and a percent sign is
        // replaced by a value for the letter after it. A conversion without a case adds nothing to
        // the input, so a new format needs its letters covered here; modifiers are not handled.
        for (const char* f = format; *f; ++f)
        {
            if (*f != '%')
            {
                input += *f;
                continue;
            }
            switch (*++f)
            {
            // Four digits every time, so the year ends by itself even where digits follow.
            case 'Y': input += std::to_string(1000 + random() % 9000); break;
            case 'y': input += two(99); break;
            case 'm': input += two(14); break;
            case 'd':
            case 'e': input += two(33); break;
            case 'H': input += two(25); break;
            case 'I': input += two(13); break;
            case 'M':
            case 'S': input += two(62); break;
            // Reaches 399, past the last valid day 366, so some inputs must be refused.
            case 'j': input += std::to_string(100 + random() % 300); break;
            case 'p': input += random() % 2 ? "AM" : "pm"; break;
            case 'a':
            case 'A': input += days[random() % 8]; break;
            case 'b':
            case 'B':
            case 'h': input += months[random() % 13]; break;
            case 'D': input += two(12) + "/" + two(31) + "/" + two(99); break;
            case 'T': input += two(23) + ":" + two(59) + ":" + two(59); break;
            case 'R': input += two(24) + ":" + two(60); break;
            }
        }
        // The same start for both, so fields that the format does not name compare equal.
        struct tm ours = {};
        struct tm theirs = {};
        const char* ourRest = rovanta::strptime(input.c_str(), format, &ours);
        const char* theirRest = ::strptime(input.c_str(), format, &theirs);
        SCOPED_TRACE(std::string(format) + " on \"" + input + "\"");
        ASSERT_EQ(ourRest == nullptr, theirRest == nullptr);
        if (!ourRest)
            continue;
        // Counts only inputs that both accept; agreeing to refuse does not help reach the minimum
        // checked at the end.
        ++compared;
        // Each pointer is taken relative to the shared input, so this compares how many characters
        // were consumed.
        EXPECT_EQ(ourRest - input.c_str(), theirRest - input.c_str());
        EXPECT_EQ(ours.tm_year, theirs.tm_year);
        if (std::strchr(format, 'j'))
        {
            // The C library also derives the month and day from the day of the year.
            EXPECT_EQ(ours.tm_yday, theirs.tm_yday);
            continue;
        }
        EXPECT_EQ(ours.tm_mon, theirs.tm_mon);
        EXPECT_EQ(ours.tm_mday, theirs.tm_mday);
        EXPECT_EQ(ours.tm_hour, theirs.tm_hour);
        EXPECT_EQ(ours.tm_min, theirs.tm_min);
        EXPECT_EQ(ours.tm_sec, theirs.tm_sec);
    }
    // Enough of the inputs must parse for the comparison to mean something.
    EXPECT_GT(compared, 2000);
}
