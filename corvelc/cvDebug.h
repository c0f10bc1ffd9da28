// The debug log: time-stamped, level-tagged diagnostic lines on a FILE stream
// (standard output unless set). Callers write whole lines through CV_DEBUG_*.
#pragma once

#include <cstdio>
#include <ctime>
#include <string>

enum CvDebugLevel
{
    CV_DEBUG_LEVEL_ERROR = 1,
    CV_DEBUG_LEVEL_WARN = 2,
    CV_DEBUG_LEVEL_INFO = 4,
};

// Bit mask of the enabled levels; 0x8f enables error, warn and info.
extern int corvel_debug_filter;
// Output stream; null until first use, then standard output unless set.
extern FILE* corvel_debug_out;

// Writes the time stamp of a line, "YYYY.MM.DD hh:mm:ss.mmm" in local time.
void _cvDebugTS();
// Writes the level prefix for type (1, 2, 4; anything else: none), then fmt
// formatted with the arguments, then flushes the stream.
void _cvDebug(int type, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

int cvSetDebugFilter(int filter);
int cvSetDebugOut(FILE* stream);

// Formats a time stamp for the given clock reading into out (at least 32 bytes);
// _cvDebugTS uses it with one reading of the wall clock.
void cvFormatDebugTS(char* out, size_t size, time_t seconds, long microseconds);

// Text from a file, made safe for one log line: control characters and the
// backslash become escapes (\n, \t, \x1b, \\), so a name cannot start a forged line.
std::string cvDebugEscape(const char* text);
inline std::string cvDebugEscape(const std::string& text) { return cvDebugEscape(text.c_str()); }

// One complete log line: filter check, time stamp, location, level and message.
// The _FROM form names the function to show, for helpers that log for a caller.
#define CV_DEBUG_LINE_FROM(func, level, ...)                                         \
    do                                                                               \
    {                                                                                \
        if (corvel_debug_filter & (level))                                           \
        {                                                                            \
            _cvDebugTS();                                                            \
            _cvDebug(-1, " %s:%d: %s ", __FILE__, __LINE__, (func));                 \
            _cvDebug((level), __VA_ARGS__);                                          \
            _cvDebug(-1, "\n");                                                      \
        }                                                                            \
    } while (0)
#define CV_DEBUG_LINE(level, ...) CV_DEBUG_LINE_FROM(__func__, level, __VA_ARGS__)

#define CV_DEBUG_ERROR(...) CV_DEBUG_LINE(CV_DEBUG_LEVEL_ERROR, __VA_ARGS__)
#define CV_DEBUG_WARN(...) CV_DEBUG_LINE(CV_DEBUG_LEVEL_WARN, __VA_ARGS__)
#define CV_DEBUG_INFO(...) CV_DEBUG_LINE(CV_DEBUG_LEVEL_INFO, __VA_ARGS__)
