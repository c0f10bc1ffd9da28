// Own strptime: a format walk over conv_num (bounded numbers) and find_string
// (English names), with the conversions GPX and log texts need.
#include "strptime.h"

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <strings.h>

namespace {
// The index of a name is the value stored in tm, where Sunday and January are 0, so the order of
// these tables must stay.
const char* const kFullDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kAbbrDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kFullMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kAbbrMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kAmPm[] = {"AM", "PM"};

// Reads a number within [low, high] that starts with a digit. Digits are taken
// while another one could still keep the value within high, so "%m" stops
// after the "2" of "25" and "%Y" after four digits.
bool conv_num(const unsigned char** buf, int* dest, unsigned low, unsigned high)
{
    unsigned char ch = **buf;
    if (ch < '0' || ch > '9')
        return false;
    unsigned result = 0;
    // Loses a digit per round, so no more digits are read than high has, leading zeros included:
    // with high 31, "007" stops after "00".
    unsigned digitsLeft = high;
    do {
        result = result * 10 + (ch - '0');
        digitsLeft /= 10;
        ch = *++(*buf);
    } while (result * 10 <= high && digitsLeft && ch >= '0' && ch <= '9');
    // The last digit can still overshoot: for 0 to 23, "25" is read whole and refused, while "35"
    // stops after the 3 and passes. On refusal *buf has already moved, but dest is untouched.
    if (result < low || result > high)
        return false;
    *dest = static_cast<int>(result);
    return true;
}

// Matches the full names, then the abbreviated ones, ignoring case; the first
// match wins. Returns the input after the name, or null.
const unsigned char* find_string(const unsigned char* buf, int* target, const char* const* full,
                                 const char* const* abbreviated, int count)
{
    // Full names go first because an abbreviation can be their beginning: "Mon" would match
    // "Monday" and leave "day" unread.
    for (const char* const* names : {full, abbreviated}) {
        if (!names)
            continue;
        for (int i = 0; i < count; ++i) {
            const size_t length = std::strlen(names[i]);
            if (strncasecmp(names[i], reinterpret_cast<const char*>(buf), length) == 0) {
                *target = i;
                return buf + length;
            }
        }
    }
    return nullptr;
}

// Fields are stored as they are read, so a mismatch further on leaves tm partly changed. Null from
// a nested parse or from find_string ends the loop and becomes the result.
const unsigned char* parse(const unsigned char* bp, const char* format, struct tm* tm)
{
    const unsigned char* fmt = reinterpret_cast<const unsigned char*>(format);
    bool splitYear = false; // a %C or %y has been read, the other one completes the year
    while (bp && *fmt) {
        unsigned char c = *fmt++;
        if (std::isspace(c)) {
            while (std::isspace(*bp))
                ++bp;
            continue;
        }
        if (c != '%') {
            // At the end of the input this meets the terminator, which c cannot equal here, so it
            // fails instead of reading on.
            if (c != *bp++)
                return nullptr;
            continue;
        }

        bool seenE = false;
        bool seenO = false;
        // The modifiers E and O are skipped, each at most once and in either order, so "%Ey" acts
        // as "%y"; a repeated one reaches the switch and fails.
        for (;;) {
            c = *fmt;
            if (c == 'E' && !seenE)
                seenE = true;
            else if (c == 'O' && !seenO)
                seenO = true;
            else
                break;
            ++fmt;
        }
        // A format that ends inside a directive fails before fmt can step past its terminator.
        if (c == '\0')
            return nullptr;
        ++fmt;

        int value = 0;
        switch (c) {
        case '%':
            if (*bp++ != '%')
                return nullptr;
            break;
        case 'D':
        case 'x':
            bp = parse(bp, "%m/%d/%y", tm);
            break;
        case 'R':
            bp = parse(bp, "%H:%M", tm);
            break;
        case 'T':
        case 'X':
            bp = parse(bp, "%H:%M:%S", tm);
            break;
        case 'r':
            bp = parse(bp, "%I:%M:%S %p", tm);
            break;
        case 'c':
            bp = parse(bp, "%a %Ef %T %Y", tm);
            break;
        case 'n':
        case 't':
            while (std::isspace(*bp))
                ++bp;
            break;
        case 'a':
        case 'A':
            bp = find_string(bp, &tm->tm_wday, kFullDays, kAbbrDays, 7);
            break;
        case 'b':
        case 'B':
        case 'h':
            bp = find_string(bp, &tm->tm_mon, kFullMonths, kAbbrMonths, 12);
            break;
        case 'p':
            bp = find_string(bp, &value, kAmPm, nullptr, 2);
            // The hour must already be in tm, as 0 to 11: "12 PM" arrives as 0 and becomes 12, "3
            // PM" gives 15, and an hour read as 15 is refused.
            if (!bp || tm->tm_hour > 11)
                return nullptr;
            tm->tm_hour += value * 12;
            break;
        case 'Y':
            if (!conv_num(&bp, &value, 0, 9999))
                return nullptr;
            tm->tm_year = value - 1900;
            break;
        case 'C':
            if (!conv_num(&bp, &value, 0, 99))
                return nullptr;
            // After a %y its two digits stay and the century is replaced: 24 gave 124, and century
            // 20 makes it 24 + 2000 - 1900 = 124.
            if (splitYear)
                tm->tm_year = tm->tm_year % 100 + value * 100 - 1900;
            else
                tm->tm_year = value * 100 - 1900;
            splitYear = true;
            break;
        case 'y':
            if (!conv_num(&bp, &value, 0, 99))
                return nullptr;
            // After a %C only the last two digits are filled in: 20 gave 100, and 24 makes it 124.
            // Alone, 00 to 68 mean 2000 to 2068 and 69 to 99 mean 1969 to 1999.
            if (splitYear)
                tm->tm_year = tm->tm_year / 100 * 100 + value;
            else
                tm->tm_year = value <= 68 ? value + 100 : value;
            splitYear = true;
            break;
        case 'm':
            if (!conv_num(&bp, &value, 1, 12))
                return nullptr;
            tm->tm_mon = value - 1;
            break;
        case 'd':
        case 'e':
            if (!conv_num(&bp, &tm->tm_mday, 1, 31))
                return nullptr;
            break;
        case 'H':
        case 'k':
            if (!conv_num(&bp, &tm->tm_hour, 0, 23))
                return nullptr;
            break;
        case 'I':
        case 'l':
            if (!conv_num(&bp, &value, 1, 12))
                return nullptr;
            // 12 counts as hour 0, so that a later %p can add its 12 hours.
            tm->tm_hour = value == 12 ? 0 : value;
            break;
        case 'M':
            if (!conv_num(&bp, &tm->tm_min, 0, 59))
                return nullptr;
            break;
        case 'S':
            if (!conv_num(&bp, &tm->tm_sec, 0, 61))
                return nullptr;
            break;
        case 'j':
            if (!conv_num(&bp, &value, 1, 366))
                return nullptr;
            // tm_yday counts from 0; the month and day are not worked out from it.
            tm->tm_yday = value - 1;
            break;
        case 'w':
            if (!conv_num(&bp, &tm->tm_wday, 0, 6))
                return nullptr;
            break;
        case 'U':
        case 'W':
            // The week number is checked and consumed, but not stored.
            if (!conv_num(&bp, &value, 0, 53))
                return nullptr;
            break;
        default:
            return nullptr;
        }
    }
    // Input may remain here, so a caller that wants a full match has to check for the terminator
    // itself.
    return bp;
}
} // namespace

namespace rovanta {
char* strptime(const char* buf, const char* fmt, struct tm* tm)
{
    const unsigned char* end = parse(reinterpret_cast<const unsigned char*>(buf), fmt, tm);
    return const_cast<char*>(reinterpret_cast<const char*>(end));
}
} // namespace rovanta
