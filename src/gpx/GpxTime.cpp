#include "GpxTime.h"

#include "strptime.h"

#include <cctype>
#include <cstdio>
#include <ctime>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int twoDigits(const char* p)
{
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar;
// a day beyond the month's end counts on into the next, as timegm does.
int64_t daysFromCivil(int64_t year, int month, int day)
{
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(int64_t days, int64_t* year, int* month, int* day)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    *day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *year = yearOfEra + era * 400 + (*month <= 2);
}

// The fields of text in the form "YYYY-MM-DDThh:mm:ssZ" and nothing else,
// with every field within what strptime takes; false for any other text.
struct Stamp {
    int year, month, day, hour, minute, second;
};

// Whether text (20 bytes) has the form's separators and digits.
bool hasStampForm(const char* p)
{
    if (p[16] != ':' || p[19] != 'Z' || !isDigit(p[17]) || !isDigit(p[18]))
        return false;
#if defined(__SSE2__)
    // "YYYY-MM-DDThh:mm" in one step, as every point of a track asks.
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i separators = _mm_setr_epi8(0, 0, 0, 0, '-', 0, 0, '-', 0, 0, 'T', 0, 0, ':', 0, 0);
    const __m128i digitPlaces = _mm_setr_epi8(-1, -1, -1, -1, 0, -1, -1, 0, -1, -1, 0, -1, -1, 0, -1, -1);
    const __m128i value = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    const __m128i digit = _mm_cmpeq_epi8(_mm_min_epu8(value, _mm_set1_epi8(9)), value);
    const __m128i separator = _mm_cmpeq_epi8(bytes, separators);
    const __m128i right = _mm_or_si128(_mm_and_si128(digitPlaces, digit), _mm_andnot_si128(digitPlaces, separator));
    return _mm_movemask_epi8(right) == 0xffff;
#else
    if (p[4] != '-' || p[7] != '-' || p[10] != 'T' || p[13] != ':')
        return false;
    static const int kDigits[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15};
    for (int at : kDigits) {
        if (!isDigit(p[at]))
            return false;
    }
    return true;
#endif
}

bool readStamp(std::string_view text, Stamp* stamp)
{
    if (text.size() != 20)
        return false;
    const char* p = text.data();
    if (!hasStampForm(p))
        return false;
    stamp->year = twoDigits(p) * 100 + twoDigits(p + 2);
    stamp->month = twoDigits(p + 5);
    stamp->day = twoDigits(p + 8);
    stamp->hour = twoDigits(p + 11);
    stamp->minute = twoDigits(p + 14);
    stamp->second = twoDigits(p + 17);
    return stamp->month >= 1 && stamp->month <= 12 && stamp->day >= 1 && stamp->day <= 31 && stamp->hour <= 23 &&
           stamp->minute <= 59 && stamp->second <= 61;
}

int64_t stampSeconds(const Stamp& stamp)
{
    return daysFromCivil(stamp.year, stamp.month, stamp.day) * 86400 + stamp.hour * 3600 + stamp.minute * 60 +
           stamp.second;
}

// Reads the zone designator at p into offsetSeconds (east positive). Accepts
// "Z" (with anything after it, as before), "+hh:mm", "+hhmm" and "+hh", then
// only trailing white space; nothing at all means UTC.
bool readZone(const char* p, long* offsetSeconds)
{
    *offsetSeconds = 0;
    if (*p == 'Z')
        return true;
    if (*p == '+' || *p == '-') {
        const int sign = *p == '-' ? -1 : 1;
        ++p;
        if (!isDigit(p[0]) || !isDigit(p[1]))
            return false;
        const int hours = twoDigits(p);
        int minutes = 0;
        p += 2;
        if (*p == ':')
            ++p;
        if (isDigit(p[0]) && isDigit(p[1])) {
            minutes = twoDigits(p);
            p += 2;
        } else if (p[-1] == ':')
            return false;
        if (hours > 23 || minutes > 59)
            return false;
        *offsetSeconds = sign * (hours * 3600L + minutes * 60L);
    }
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return *p == '\0';
}

// Whether a stamp read by readStamp is written back the same: a second of 60
// or a day past the month's end reads as a later moment.
bool isStandardStamp(const Stamp& stamp, int64_t seconds)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (seconds < 0 || stamp.second > 59)
        return false;
    const bool leap = stamp.year % 4 == 0 && (stamp.year % 100 != 0 || stamp.year % 400 == 0);
    const int days = kDays[stamp.month - 1] + (stamp.month == 2 && leap);
    return stamp.day <= days;
}
} // namespace

int64_t ParseGpxTime(std::string_view view)
{
    bool standard = false;
    return ParseGpxTime(view, &standard);
}

int64_t ParseGpxTime(std::string_view view, bool* standard)
{
    // Nearly every stamp a logger writes has this form: read it without the
    // general parser.
    Stamp stamp;
    if (readStamp(view, &stamp)) {
        const int64_t seconds = stampSeconds(stamp);
        *standard = isStandardStamp(stamp, seconds);
        return seconds < 0 ? -1 : seconds;
    }
    *standard = false;
    const std::string text(view);
    struct tm broken = {};
    const char* rest = rovanta::strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S", &broken);
    if (!rest)
        return -1;
    // Fractions of a second carry no weight for a track: drop them.
    if (*rest == '.') {
        ++rest;
        if (!isDigit(*rest))
            return -1;
        while (isDigit(*rest))
            ++rest;
    }
    long offset = 0;
    if (!readZone(rest, &offset))
        return -1;
    // The stamp names a moment in UTC (or at an offset from it); reading it as
    // local time would shift it by the zone and by an hour across DST changes.
    const time_t utc = timegm(&broken);
    const int64_t seconds = static_cast<int64_t>(utc) - offset;
    if (seconds < 0)
        return -1;
    return seconds;
}

std::string GpxFormatTime(int64_t seconds)
{
    int64_t year = 0;
    int month = 0;
    int day = 0;
    civilFromDays(seconds / 86400, &year, &month, &day);
    const int64_t time = seconds % 86400;
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02dZ", static_cast<long long>(year), month, day,
                  static_cast<int>(time / 3600), static_cast<int>(time / 60 % 60), static_cast<int>(time % 60));
    return text;
}

bool GpxTimeIsFormatOf(std::string_view text, int64_t seconds)
{
    Stamp stamp;
    return readStamp(text, &stamp) && stampSeconds(stamp) == seconds && isStandardStamp(stamp, seconds);
}
