// The track model: trimming, the number rule, index checks and ownership.
#include "Gpx.h"
#include "Track.h"
#include "WayPoint.h"
#include "cvDebug.h"
#include "debug_log_capture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace
{
// Counts destructor calls so ownership can be checked without a leak checker.
int gDeletedPoints = 0;
int gDeletedTracks = 0;

// The override on the destructor compiles only while WayPoint's own destructor is virtual. That is
// also what lets a deletion through a WayPoint pointer, as Track would do it, reach this counter.
class CountedPoint : public WayPoint
{
public:
    ~CountedPoint() override { ++gDeletedPoints; }
};

class CountedTrack : public Track
{
public:
    ~CountedTrack() override { ++gDeletedTracks; }
};

using testsupport::logOf;
} // namespace

// Six kinds of blank (space, tab, line feed, carriage return, form feed, vertical tab) go from
// both ends, so a name of blanks alone is stored as the empty text. Blanks inside a name stay,
// even two in a row.
TEST(TrackModel, NamesAreStoredTrimmed)
{
    struct Case
    {
        const char* given;
        const char* stored;
    };
    const Case cases[] = {
        {"  Morning ride\t", "Morning ride"}, {" \t\n\r\f\v ", ""}, {"", ""},
        {"inner  blanks stay", "inner  blanks stay"}, {"\nAlpe d'Huez\n", "Alpe d'Huez"},
    };
    for (const Case& c : cases)
    {
        Track track;
        track.setTrackName(c.given);
        EXPECT_EQ(track.getTrackName(), c.stored) << '"' << c.given << '"';
    }
}

// After trimming, the whole text must be one decimal integer within 32 bits, otherwise the number
// is 0. So "12a" does not give 12, and 2147483648, one above INT32_MAX, gives 0 rather than a
// wrapped or clamped value.
TEST(TrackModel, TrackNumberRule)
{
    struct Case
    {
        const char* text;
        long number;
    };
    const Case cases[] = {
        {"7", 7},
        {"  12 \t", 12},
        {"-3", -3},
        {"+4", 4},
        {"12a", 0},
        {"a12", 0},
        {"1 2", 0},
        {"", 0},
        {"   ", 0},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"99999999999999999999", 0},
        {"0x10", 0},
        {"3.5", 0},
    };
    for (const Case& c : cases)
    {
        Track track;
        // Starting from 5 shows that a refused text resets the number to 0; on a fresh track a
        // setter that simply did nothing would pass as well.
        track.setTrackNumber(std::string("5"));
        track.setTrackNumber(std::string(c.text));
        EXPECT_EQ(track.getTrackNumber(), c.number) << '"' << c.text << '"';
    }
    Track track;
    EXPECT_EQ(track.getTrackNumber(), 0);
    // The L suffix picks the overload that takes a number, which needs no parsing.
    track.setTrackNumber(-17L);
    EXPECT_EQ(track.getTrackNumber(), -17);
}

TEST(TrackModel, OutOfRangeIndicesGiveNull)
{
    Gpx gpx;
    Track* first = new Track();
    Track* second = new Track();
    gpx.addTrack(first);
    gpx.addTrack(second);
    EXPECT_EQ(gpx.getTrackCount(), 2);
    EXPECT_EQ(gpx.getTrack(0), first);
    EXPECT_EQ(gpx.getTrack(1), second);
    // Besides the two neighbours of the valid range, the extremes catch an index narrowed before
    // it is checked: where long has 64 bits, LONG_MIN cut to 32 bits is 0 and would hand out the
    // first track.
    for (long index : {-1L, 2L, LONG_MIN, LONG_MAX})
        EXPECT_EQ(gpx.getTrack(index), nullptr) << index;

    WayPoint* point = new WayPoint();
    first->addWayPoint(point);
    EXPECT_EQ(first->getWayPointCount(), 1);
    EXPECT_EQ(first->getWayPoint(0), point);
    for (long index : {-1L, 1L, LONG_MIN})
        EXPECT_EQ(first->getWayPoint(index), nullptr) << index;
}

TEST(TrackModel, InvalidPointIndexIsLoggedAsError)
{
    const std::string text = logOf([] {
        Track track;
        track.addWayPoint(new WayPoint());
        track.getWayPoint(-1);
        track.getWayPoint(0);
    });
    EXPECT_NE(text.find(" error: Invalid track index\n"), std::string::npos) << text;
    // The first and the last occurrence are at the same place, so the message was logged once: for
    // index -1, and not for the valid index 0.
    EXPECT_EQ(text.find("Invalid track index"), text.rfind("Invalid track index")) << text;

    // The filter is global, so it is saved here and put back before the check; otherwise later
    // tests would lose their log lines. With the info level set, the error for index 3 of an empty
    // track must stay out of the log.
    const int oldFilter = corvel_debug_filter;
    cvSetDebugFilter(CV_DEBUG_LEVEL_INFO);
    const std::string quiet = logOf([] {
        Track track;
        track.getWayPoint(3);
    });
    cvSetDebugFilter(oldFilter);
    EXPECT_EQ(quiet, "");
}

// Case counts, and the name is compared as stored: " Loop" is trimmed to "Loop", so indices 0, 2
// and 3 all match and index 0 must win. The empty text finds nothing because no track here has an
// empty name.
TEST(TrackModel, TrackLookupByNameTakesTheFirstExactMatch)
{
    Gpx gpx;
    const char* names[] = {"Loop", "loop", "Loop", " Loop"};
    for (const char* name : names)
    {
        Track* track = new Track();
        track->setTrackName(name);
        gpx.addTrack(track);
    }
    EXPECT_EQ(gpx.getTrackByName("Loop"), gpx.getTrack(0));
    EXPECT_EQ(gpx.getTrackByName("loop"), gpx.getTrack(1));
    EXPECT_EQ(gpx.getTrackByName("LOOP"), nullptr);
    EXPECT_EQ(gpx.getTrackByName(""), nullptr);
}

// The document owns its tracks and each track its points, so one delete must reach them all. The
// tracks get 2, 3 and 4 points; a total below 9 would mean a leak, one above it a double deletion.
TEST(TrackModel, DeletingTheDocumentFreesEveryObjectOnce)
{
    gDeletedPoints = 0;
    gDeletedTracks = 0;
    Gpx* gpx = new Gpx();
    for (int t = 0; t < 3; ++t)
    {
        Track* track = new CountedTrack();
        for (int p = 0; p < t + 2; ++p)
            track->addWayPoint(new CountedPoint());
        gpx->addTrack(track);
    }
    delete gpx;
    EXPECT_EQ(gDeletedTracks, 3);
    EXPECT_EQ(gDeletedPoints, 2 + 3 + 4);
}

// An elevation of 0.0 alone does not tell whether one was given; hasElevation does, and it starts
// out false.
TEST(TrackModel, InitialValuesAndSetters)
{
    WayPoint point;
    EXPECT_EQ(point.getLatitude(), 0.0);
    EXPECT_EQ(point.getLongitude(), 0.0);
    EXPECT_EQ(point.getElevation(), 0.0);
    EXPECT_FALSE(point.hasElevation());
    EXPECT_EQ(point.getSecond(), 0);
    EXPECT_TRUE(point.getTime().empty());
    EXPECT_TRUE(point.getName().empty());
    EXPECT_TRUE(point.getComment().empty());
    EXPECT_TRUE(point.getDescription().empty());
    // Seconds beyond 2038-01-19 need the 64-bit type.
    point.setSecond(3153038074LL);
    EXPECT_EQ(point.getSecond(), 3153038074LL);

    Gpx gpx;
    EXPECT_TRUE(gpx.getCreator().empty());
    EXPECT_TRUE(gpx.getVersion().empty());
    EXPECT_EQ(gpx.getMinLatitude(), 0.0);
    EXPECT_EQ(gpx.getMaxLongitude(), 0.0);
    EXPECT_EQ(gpx.getTrackCount(), 0);
    gpx.setMinLatitude(-12.5);
    EXPECT_EQ(gpx.getMinLatitude(), -12.5);
}

TEST(TrackModel, ShowLogsTheMinimumLatitude)
{
    const std::string text = logOf([] {
        Gpx gpx;
        gpx.setMinLatitude(46.5);
        gpx.show();
    });
    EXPECT_NE(text.find(" info: Min Latitude: 46.500000\n"), std::string::npos) << text;
}

// The text and the seconds are stored side by side, and neither is worked out from the other when
// it is set.
TEST(TrackModel, PointsKeepTheTimeTextTheyWereGiven)
{
    WayPoint plain;
    plain.setTime("2021-06-01T10:00:00Z", 1622541600);
    EXPECT_EQ(plain.getTime(), "2021-06-01T10:00:00Z");
    EXPECT_EQ(plain.getSecond(), 1622541600);
    // A second set afterwards leaves the text as it was.
    plain.setSecond(5);
    EXPECT_EQ(plain.getTime(), "2021-06-01T10:00:00Z");

    struct Case {
        const char* text;
        int64_t second;
    };
    // None of these texts is what its seconds would give when written out: 12:00:00+02:00 is the
    // same second as 10:00:00Z, and February 30 counts on to March 2. A point that kept only the
    // seconds could not return them.
    const Case cases[] = {
        {"2021-06-01T10:00:00.5Z", 1622541600}, {"2021-06-01T12:00:00+02:00", 1622541600},
        {"yesterday", -1},                      {"2021-02-30T00:00:00Z", 1614643200},
        {"", 0},
    };
    for (const Case& c : cases) {
        WayPoint point;
        point.setTime(c.text, c.second);
        EXPECT_EQ(point.getTime(), c.text);
        EXPECT_EQ(point.getSecond(), c.second);
    }
    WayPoint separate;
    separate.setTime(std::string("1970-01-01T00:00:00Z"));
    // Second 3600 is 01:00:00Z, so the text, still 00:00:00Z, shows that it is not rebuilt from
    // the seconds.
    separate.setSecond(3600);
    EXPECT_EQ(separate.getTime(), "1970-01-01T00:00:00Z");
}

// The three texts are set in mixed order, with an empty one first, to show that storing one leaves
// the others alone and that an empty text clears an earlier one. The size limit at the end amounts
// to at most 56 MB for a million points.
TEST(TrackModel, TextsOfAPointAreKeptOnlyWhenGiven)
{
    WayPoint point;
    point.setName("");
    EXPECT_EQ(point.getName(), "");
    point.setComment("a comment");
    point.setName("name");
    EXPECT_EQ(point.getComment(), "a comment");
    EXPECT_EQ(point.getName(), "name");
    EXPECT_EQ(point.getDescription(), "");
    point.setComment("");
    EXPECT_EQ(point.getComment(), "");
    // A million points must fit the viewer's memory: the numbers and one
    // pointer, no strings.
    EXPECT_LE(sizeof(WayPoint), 56u);
}
