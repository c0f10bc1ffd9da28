#include "GpxTime.h"

#include "strptime.h"

#include <cctype>
#include <ctime>

namespace
{
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int twoDigits(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

// Reads the zone designator at p into offsetSeconds (east positive). Accepts
// "Z" (with anything after it, as before), "+hh:mm", "+hhmm" and "+hh", then
// only trailing white space; nothing at all means UTC.
bool readZone(const char* p, long* offsetSeconds)
{
    *offsetSeconds = 0;
    if (*p == 'Z')
        return true;
    if (*p == '+' || *p == '-')
    {
        const int sign = *p == '-' ? -1 : 1;
        ++p;
        if (!isDigit(p[0]) || !isDigit(p[1]))
            return false;
        const int hours = twoDigits(p);
        int minutes = 0;
        p += 2;
        if (*p == ':')
            ++p;
        if (isDigit(p[0]) && isDigit(p[1]))
        {
            minutes = twoDigits(p);
            p += 2;
        }
        else if (p[-1] == ':')
            return false;
        if (hours > 23 || minutes > 59)
            return false;
        *offsetSeconds = sign * (hours * 3600L + minutes * 60L);
    }
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return *p == '\0';
}
} // namespace

int64_t ParseGpxTime(const std::string& text)
{
    struct tm broken = {};
    const char* rest = rovanta::strptime(text.c_str(), "%Y-%m-%dT%H:%M:%S", &broken);
    if (!rest)
        return -1;
    // Fractions of a second carry no weight for a track: drop them.
    if (*rest == '.')
    {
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
