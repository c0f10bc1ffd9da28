// GPX time texts as xsd:dateTime: fractions, zone offsets, no zone, the 64-bit
// range, and texts that are no date-time at all.
#include "GpxTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(GpxTime, DateTimeForms)
{
    struct Case
    {
        const char* text;
        int64_t seconds;
    };
    const Case cases[] = {
        {"2009-03-06T16:26:23Z", 1236356783},
        {"2009-03-06T16:26:23Z and more", 1236356783},
        {"2009-03-06T16:26:23", 1236356783},
        {"2009-03-06T16:26:23 \n", 1236356783},
        {"2009-03-06T16:26:23.004Z", 1236356783},
        {"2009-03-06T16:26:23.9999999Z", 1236356783},
        {"2009-03-06T16:26:23.5", 1236356783},
        {"2009-03-06T18:26:23+02:00", 1236356783},
        {"2009-03-06T11:26:23-0500", 1236356783},
        {"2009-03-06T17:26:23+01", 1236356783},
        {"2009-03-06T16:26:23.250+00:00", 1236356783},
        {"2009-03-07T01:56:23+09:30", 1236356783},
        {"2009-03-06T16:26:23-00:00", 1236356783},
        {"1970-01-01T00:00:01Z", 1},
        {"2038-01-19T03:14:08Z", 2147483648LL},
        {"2069-11-30T11:54:34Z", 3153038074LL},
        {"9999-12-31T23:59:59Z", 253402300799LL},
        {"2016-12-31T23:59:60Z", 1483228800},
        {"1969-12-31T23:59:59Z", -1},
        {"1901-12-13T20:45:52.2073437Z", -1},
        {"1970-01-01T00:30:00+01:00", -1},
        {"", -1},
        {"yesterday", -1},
        {" 2009-03-06T16:26:23Z", -1},
        {"2009-03-06", -1},
        {"2009-03-06 16:26:23Z", -1},
        {"2009-03-06T16:26Z", -1},
        {"2009-03-06T16:26:23.Z", -1},
        {"2009-03-06T16:26:23,5Z", -1},
        {"2009-03-06T16:26:23+2:00", -1},
        {"2009-03-06T16:26:23+02:0", -1},
        {"2009-03-06T16:26:23+02:00x", -1},
        {"2009-03-06T16:26:23+24:00", -1},
        {"2009-03-06T16:26:23+02:60", -1},
        {"2009-03-06T16:26:23UTC", -1},
        {"2009-13-06T16:26:23Z", -1},
        {"2009-03-06T24:00:00Z", -1},
        {"12009-03-06T16:26:23Z", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseGpxTime(c.text), c.seconds) << '"' << c.text << '"';
}

TEST(GpxTime, DifferencesAreExactAcrossDaylightSavingChanges)
{
    // Europe changed clocks at 01:00 UTC on 2021-03-28; a local-time reading
    // would put an hour into these ten seconds.
    EXPECT_EQ(ParseGpxTime("2021-03-28T01:00:05Z") - ParseGpxTime("2021-03-28T00:59:55Z"), 10);
    EXPECT_EQ(ParseGpxTime("2009-03-06T16:26:33Z") - ParseGpxTime("2009-03-06T16:26:23Z"), 10);
    EXPECT_EQ(ParseGpxTime("2021-06-01T07:00:10.750+02:00") - ParseGpxTime("2021-06-01T05:00:00.250Z"), 10);
}

TEST(GpxTime, CommonFormReadsAsTheGeneralRule)
{
    // The same stamps without their Z take the general parser.
    for (int64_t seconds = 0; seconds < 4102444800LL; seconds += 7919 * 3600 + 1237) {
        const std::string text = GpxFormatTime(seconds);
        EXPECT_EQ(ParseGpxTime(text), seconds) << text;
        EXPECT_EQ(ParseGpxTime(text.substr(0, text.size() - 1)), seconds) << text;
        EXPECT_TRUE(GpxTimeIsFormatOf(text, seconds)) << text;
    }
    // Days beyond the month's end and leap seconds count on, as timegm does.
    EXPECT_EQ(ParseGpxTime("2021-02-30T00:00:00Z"), ParseGpxTime("2021-03-02T00:00:00"));
    EXPECT_EQ(ParseGpxTime("2021-06-01T10:00:61Z"), ParseGpxTime("2021-06-01T10:01:01"));
}

TEST(GpxTime, OnlyTheExactFormIsItsSecondsWrittenOut)
{
    const int64_t seconds = ParseGpxTime("2021-06-01T10:00:00Z");
    EXPECT_EQ(GpxFormatTime(seconds), "2021-06-01T10:00:00Z");
    EXPECT_TRUE(GpxTimeIsFormatOf("2021-06-01T10:00:00Z", seconds));
    EXPECT_FALSE(GpxTimeIsFormatOf("2021-06-01T10:00:00Z", seconds + 1));
    EXPECT_FALSE(GpxTimeIsFormatOf("2021-06-01T10:00:00", seconds));
    EXPECT_FALSE(GpxTimeIsFormatOf("2021-06-01T10:00:00.000Z", seconds));
    EXPECT_FALSE(GpxTimeIsFormatOf("2021-05-31T34:00:00Z", seconds));
    EXPECT_FALSE(GpxTimeIsFormatOf("2021-02-29T00:00:00Z", ParseGpxTime("2021-02-29T00:00:00Z")));
    EXPECT_FALSE(GpxTimeIsFormatOf("2016-12-31T23:59:60Z", ParseGpxTime("2016-12-31T23:59:60Z")));
    EXPECT_TRUE(GpxTimeIsFormatOf("2020-02-29T00:00:00Z", ParseGpxTime("2020-02-29T00:00:00Z")));
}

// The reader takes the seconds and whether the text is their standard form
// from one reading: the same answers as the two questions asked apart.
TEST(GpxTime, OneReadingTellsTheStandardFormToo)
{
    for (const char* text : {"2021-06-01T10:00:00Z", "2021-06-01T10:00:00", "2021-06-01T10:00:00.000Z",
                             "2021-05-31T34:00:00Z", "2021-02-29T00:00:00Z", "2016-12-31T23:59:60Z",
                             "2020-02-29T00:00:00Z", "1969-12-31T23:59:59Z", "1970-01-01T00:00:00Z", "", "garbage"}) {
        bool standard = true;
        const int64_t seconds = ParseGpxTime(text, &standard);
        EXPECT_EQ(seconds, ParseGpxTime(text)) << text;
        EXPECT_EQ(standard, GpxTimeIsFormatOf(text, seconds)) << text;
    }
}

// Any one byte of the common form out of place makes the stamp unreadable,
// in whichever part of it.
TEST(GpxTime, OneByteOutOfPlaceIsUnreadable)
{
    const std::string stamp = "2021-06-01T10:20:30Z";
    for (size_t at = 0; at < stamp.size(); ++at) {
        for (char wrong : {'a', '/'}) {
            std::string text = stamp;
            text[at] = wrong;
            bool standard = true;
            EXPECT_EQ(ParseGpxTime(text, &standard), -1) << text;
            EXPECT_FALSE(standard) << text;
        }
    }
}
