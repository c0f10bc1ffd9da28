/*
 * Builds a log line from separate writes to one shared stream: the stamp first, then formatted
 * pieces with or without a level prefix. Both writers get the stream from one helper that falls
 * back to standard output, so setting it to null restores that default. The filter is only stored
 * here; the logging macros test it.
 */
#include "cvDebug.h"

#include <cstdarg>
#include <sys/time.h>

int corvel_debug_filter = 0x8f;
FILE* corvel_debug_out = nullptr;

static FILE* debugStream()
{
    if (!corvel_debug_out)
        corvel_debug_out = stdout;
    return corvel_debug_out;
}

void cvFormatDebugTS(char* out, size_t size, time_t seconds, long microseconds)
{
    struct tm local = {};
    localtime_r(&seconds, &local);
    // struct tm counts years from 1900 and months from 0. Microseconds are cut, not rounded, so
    // 999999 prints as .999.
    snprintf(out, size, "%d.%02d.%02d %02d:%02d:%02d.%03ld", local.tm_year + 1900, local.tm_mon + 1,
             local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, microseconds / 1000);
}

void _cvDebugTS()
{
    // One clock reading for seconds and milliseconds, so a line is never a second off.
    struct timeval now = {};
    gettimeofday(&now, nullptr);
    char stamp[64];
    cvFormatDebugTS(stamp, sizeof stamp, now.tv_sec, static_cast<long>(now.tv_usec));
    fputs(stamp, debugStream());
}

void _cvDebug(int type, const char* fmt, ...)
{
    FILE* out = debugStream();
    switch (type)
    {
    case CV_DEBUG_LEVEL_ERROR: fputs("error: ", out); break;
    case CV_DEBUG_LEVEL_WARN: fputs("warn: ", out); break;
    case CV_DEBUG_LEVEL_INFO: fputs("info: ", out); break;
    // The macros pass -1 for the location and the newline, which land here and get no prefix.
    default: break;
    }
    va_list args;
    va_start(args, fmt);
    vfprintf(out, fmt, args);
    va_end(args);
    fflush(out);
}

int cvSetDebugFilter(int filter)
{
    corvel_debug_filter = filter;
    return 1;
}

int cvSetDebugOut(FILE* stream)
{
    corvel_debug_out = stream;
    return 1;
}

std::string cvDebugEscape(const char* text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    if (!text)
        return out;
    for (const char* p = text; *p; ++p)
    {
        // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and caught by the test below
        // 0x20.
        const unsigned char c = static_cast<unsigned char>(*p);
        switch (c)
        {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        default:
            if (c < 0x20 || c == 0x7f)
            {
                out += "\\x";
                // High four bits first: 0x1b gives "1", then "b".
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
            else
                out += static_cast<char>(c);
        }
    }
    return out;
}
