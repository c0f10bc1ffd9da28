// The debug log: line shape, level prefixes, the filter, the time stamp and
// escaping of file text.
#include "cvDebug.h"
#include "debug_log_capture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <string>

namespace
{
using LogToFile = testsupport::DebugLogCapture;

// Runs the debug macros, _cvDebug, the stamp formatter and the escaper over tables of input and
// expected text. Log output goes through a LogToFile made anew for each measured case, so one
// case's text does not mix with the next. logAtEveryLevel writes one message per level from a
// fixed function, which lets the line pattern and the filter table share the same three texts.
// Tests that change the output stream or the TZ variable put them back at their end.
void logAtEveryLevel()
{
    CV_DEBUG_ERROR("broken %d", 1);
    CV_DEBUG_WARN("odd %s", "value");
    CV_DEBUG_INFO("fine %.1f", 2.5);
}

// Covers a line up to the level name: stamp, source path, line number and calling function.
// Renaming logAtEveryLevel or this source file breaks the match, and so does a source path with a
// space in it.
const char* const kLinePattern = R"(\d{4}\.\d{2}\.\d{2} \d{2}:\d{2}:\d{2}\.\d{3} [^ ]+test_debug_log\.cpp:\d+: )"
                                 R"(logAtEveryLevel )";
} // namespace

TEST(DebugLog, EveryLineHasStampLocationLevelAndMessage)
{
    LogToFile log;
    logAtEveryLevel();
    const std::string text = log.text();
    const std::regex lines(std::string("^") + kLinePattern + "error: broken 1\n" + kLinePattern +
                           "warn: odd value\n" + kLinePattern + "info: fine 2\\.5\n$");
    EXPECT_TRUE(std::regex_match(text, lines)) << text;
}

TEST(DebugLog, FilterDecidesWhichLevelsAreWritten)
{
    struct Case
    {
        int filter;
        bool error, warn, info;
    };
    const Case cases[] = {
        {0x8f, true, true, true},
        {0x8f & ~CV_DEBUG_LEVEL_INFO, true, true, false},
        {CV_DEBUG_LEVEL_ERROR, true, false, false},
        {0, false, false, false},
    };
    for (const Case& c : cases)
    {
        LogToFile log;
        EXPECT_EQ(cvSetDebugFilter(c.filter), 1);
        logAtEveryLevel();
        const std::string text = log.text();
        EXPECT_EQ(text.find("error: broken") != std::string::npos, c.error) << c.filter;
        EXPECT_EQ(text.find("warn: odd") != std::string::npos, c.warn) << c.filter;
        EXPECT_EQ(text.find("info: fine") != std::string::npos, c.info) << c.filter;
    }
}

TEST(DebugLog, InitialFilterEnablesAllThreeLevels)
{
    // Reads the global as it stands, so within one process it depends on the filter being back at
    // 0x8f after other tests.
    EXPECT_EQ(corvel_debug_filter, 0x8f);
}

TEST(DebugLog, PrefixOnlyForTheThreeLevels)
{
    struct Case
    {
        int type;
        const char* expected;
    };
    // Type 3 has the bits of both 1 and 2 yet gets no prefix: the type must equal a level, not
    // merely contain one.
    const Case cases[] = {{1, "error: x"}, {2, "warn: x"}, {4, "info: x"}, {-1, "x"}, {0, "x"}, {3, "x"}, {8, "x"}};
    for (const Case& c : cases)
    {
        LogToFile log;
        _cvDebug(c.type, "%s", "x");
        EXPECT_EQ(log.text(), c.expected) << c.type;
    }
}

TEST(DebugLog, FirstUseWithoutStreamPicksStandardOutputAndKeepsIt)
{
    FILE* old = corvel_debug_out;
    // The global stream is shared with the other tests, hence the old pointer is kept and put
    // back.
    corvel_debug_out = nullptr;
    _cvDebug(-1, "%s", "");
    EXPECT_EQ(corvel_debug_out, stdout);
    _cvDebug(-1, "%s", "");
    EXPECT_EQ(corvel_debug_out, stdout);
    corvel_debug_out = old;
}

TEST(DebugLog, TimeStampOfOneClockReading)
{
    const char* oldZone = getenv("TZ");
    // Copied because setenv may invalidate what getenv returned; afterwards oldZone only tells
    // whether TZ was set at all.
    const std::string saved = oldZone ? oldZone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    struct Case
    {
        time_t seconds;
        long microseconds;
        const char* expected;
    };
    // Microseconds are cut to milliseconds, not rounded: 999999 gives .999 and does not carry into
    // the next second, and 500 gives .000.
    const Case cases[] = {
        {1236356783, 4000, "2009.03.06 16:26:23.004"},
        {1236356783, 999999, "2009.03.06 16:26:23.999"},
        {0, 0, "1970.01.01 00:00:00.000"},
        {4102444799, 500, "2099.12.31 23:59:59.000"},
    };
    for (const Case& c : cases)
    {
        char stamp[64];
        cvFormatDebugTS(stamp, sizeof stamp, c.seconds, c.microseconds);
        EXPECT_STREQ(stamp, c.expected);
    }
    if (oldZone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(DebugLog, FileTextCannotBreakTheLine)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    // Backslashes are doubled so that a real one followed by n differs from an escaped line feed.
    // Bytes of UTF-8 letters pass unchanged, while 0x7f is escaped.
    const Case cases[] = {
        {"plain name", "plain name"},
        {"two\nlines", "two\\nlines"},
        {"cr\rtab\t", "cr\\rtab\\t"},
        {"esc\x1b[31m", "esc\\x1b[31m"},
        {"back\\slash", "back\\\\slash"},
        {"del\x7f", "del\\x7f"},
        {"Zasněženou", "Zasněženou"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cvDebugEscape(c.text), c.expected) << c.text;
    EXPECT_EQ(cvDebugEscape(static_cast<const char*>(nullptr)), "");
}
