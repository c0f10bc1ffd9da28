// Track figures: haversine distances, durations, speeds and their texts, on
// small tracks and on the built-in sample walk.
#include "Gpx.h"
#include "GpxAnalyzer.h"
#include "TrackFigures.h"
#include "track_builder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using testsupport::makeTrack;

// Durations count hours without padding and without wrapping at a day: 4530 s is 1 h + 15 min + 30
// s, and 360000 s stays 100 hours. A time text with no full hh:mm:ss part comes back unchanged, so
// odd input is shown rather than lost. In the last row -3.25 is exact in binary, so it is a true
// tie, and it goes to the even digit, -3.2.
TEST(TrackFigures, FormattingTexts)
{
    struct Case
    {
        std::string got;
        std::string expected;
    } cases[] = {
        {formatDuration(0), "0:00:00"},
        {formatDuration(4530), "1:15:30"},
        {formatDuration(360000), "100:00:00"},
        {formatDuration(59), "0:00:59"},
        {formatClockTime("2009-03-06T16:26:23Z"), "16:26:23"},
        {formatClockTime("2009-03-06T16:26"), "2009-03-06T16:26"},
        {formatClockTime(""), ""},
        {formatClockTime("no time"), "no time"},
        {formatDecimal(111.19493, 2, " km"), "111.19 km"},
        {formatDecimal(523.6, 0, " m"), "524 m"},
        {formatDecimal(0.0, 1, " km/h"), "0.0 km/h"},
        {formatDecimal(-3.25, 1, ""), "-3.2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

// The expected length is one degree of arc on a sphere of radius 6371 km: 6371000 * pi / 180 =
// 111194.93 m. Another earth radius or an ellipsoid would break this and the other figures built
// on 111.195 m per 0.001 degree.
TEST(TrackFigures, OneDegreeOfLatitudeOnAMeridian)
{
    const auto track = makeTrack({{47.0, 8.0, 0, 0}, {48.0, 8.0, 0, 0}});
    EXPECT_NEAR(pointDistance(track->getWayPoint(0), track->getWayPoint(1)), 111194.93, 0.01);
    EXPECT_EQ(formatDecimal(trackDistance(track.get(), 0, 1) / 1000.0, 2, " km"), "111.19 km");
    // A range of one point has no steps and measures zero. With the end before the beginning the
    // result is zero as well: trackDistance does not swap its indices, unlike
    // computeStretchFigures, so callers must order them.
    EXPECT_EQ(trackDistance(track.get(), 1, 1), 0.0);
    EXPECT_EQ(trackDistance(track.get(), 1, 0), 0.0) << "end before begin";
}

TEST(TrackFigures, DistanceIgnoresElevationAndIsSymmetric)
{
    // The two tracks differ only in the 3000 m climb, so equal results show that height plays no
    // part in the length.
    const auto track = makeTrack({{10.0, 20.0, 0, 0}, {10.5, 21.0, 3000, 0}});
    const double there = pointDistance(track->getWayPoint(0), track->getWayPoint(1));
    const double back = pointDistance(track->getWayPoint(1), track->getWayPoint(0));
    EXPECT_DOUBLE_EQ(there, back);
    const auto flat = makeTrack({{10.0, 20.0, 0, 0}, {10.5, 21.0, 0, 0}});
    EXPECT_DOUBLE_EQ(there, pointDistance(flat->getWayPoint(0), flat->getWayPoint(1)));
}

TEST(TrackFigures, WholeTrackFigures)
{
    // 0.001 degrees of latitude are 111.19 m: 10 s gives 40.03 km/h, 20 s 20.01 km/h.
    const auto track = makeTrack({{47.000, 8.0, 500, 1000},
                                  {47.001, 8.0, 480, 1010},
                                  {47.002, 8.0, 530, 1030},
                                  {47.003, 8.0, 510, 1030}});
    TrackFigures f;
    ASSERT_TRUE(computeTrackFigures(track.get(), f));
    EXPECT_EQ(f.minElevation, 480);
    EXPECT_EQ(f.maxElevation, 530);
    // Only the first two steps have a speed; the third goes from 1030 to 1030 and would divide by
    // zero.
    EXPECT_NEAR(f.maxSpeed.value(), 40.03, 0.01);
    EXPECT_NEAR(f.minSpeed.value(), 20.01, 0.01) << "the step without time is left out";
    // The step without elapsed time is missing from the speeds but still counts in the length. The
    // average therefore comes to 333.6 * 3.6 / 30 = 40.03 km/h, as high as the fastest step.
    EXPECT_NEAR(f.distance, 3 * 111.195, 0.01);
    EXPECT_EQ(f.duration, 30);
    EXPECT_EQ(f.firstTimed, 0);
    EXPECT_EQ(f.lastTimed, 3);
    EXPECT_NEAR(f.averageSpeed().value(), f.distance * 3.6 / 30, 1e-9);
}

TEST(TrackFigures, OnlyTimedPointsMakeSpeedsAndDurations)
{
    // A second count of 0 stands for a missing time and -1 for one that could not be read, so 1 is
    // the smallest value that counts as a time. The temporary track lives until the whole
    // expression has been evaluated, which keeps the point valid during the call.
    EXPECT_FALSE(hasTime(makeTrack({{47.0, 8.0, 0, 0}})->getWayPoint(0))) << "no time";
    EXPECT_FALSE(hasTime(makeTrack({{47.0, 8.0, 0, -1}})->getWayPoint(0))) << "an unreadable time";
    EXPECT_TRUE(hasTime(makeTrack({{47.0, 8.0, 0, 1}})->getWayPoint(0)));

    const auto pair = makeTrack({{47.0, 8.0, 0, 1000}, {47.001, 8.0, 0, 1010}, {47.002, 8.0, 0, 1010},
                                 {47.003, 8.0, 0, 0}, {47.004, 8.0, 0, 1030}});
    // The pointers are borrowed from the track, which has to stay alive while they are used.
    const WayPoint* p[5];
    for (int i = 0; i < 5; ++i)
        p[i] = pair->getWayPoint(i);
    // The factor is 3.6 / 10: metres over 10 seconds turned into km/h.
    EXPECT_NEAR(segmentKmh(p[0], p[1]).value(), pointDistance(p[0], p[1]) * 0.36, 1e-9);
    EXPECT_FALSE(segmentKmh(p[1], p[2])) << "time stands still";
    EXPECT_FALSE(segmentKmh(p[1], p[0])) << "time runs back";
    EXPECT_FALSE(segmentKmh(p[2], p[3])) << "the second point has no time";
    EXPECT_FALSE(segmentKmh(p[3], p[4])) << "the first point has no time";
}

// The figures of tracks that lack data: each case gives the points and what
// the figures must be; an empty optional is a figure the file has no data for.
TEST(TrackFigures, MissingData)
{
    const double kStep = 111.19493;  // metres per 0.001 degree of latitude
    // The track pointer makes a case movable but not copyable, so the loop below must take each
    // case by reference.
    struct Case
    {
        const char* what;
        std::unique_ptr<Track> track;
        std::optional<double> minElevation, maxElevation, maxSpeed;
        std::optional<int64_t> duration;
        std::optional<double> average;
        int firstTimed, lastTimed;
    };
    // Only differences to this base show up in the expected figures; it just has to be positive to
    // count as a time.
    const int64_t day = 1771437870;  // 2026-02-18
    // Lengths in the averages run from the first to the last timed point. An untimed point between
    // them still adds its steps, hence three steps over 50 s in the third row, while one at either
    // end is cut off, hence a single step in the fourth and fifth. Heights ignore times: the fifth
    // row takes its minimum of 500 from the untimed first point. A lone timed point has a duration
    // of 0 but no average.
    Case cases[] = {
        {"a route: no times, no heights",
         makeTrack({{47.000, 8.0}, {47.001, 8.0}, {47.002, 8.0}}), {}, {}, {}, {}, {}, -1, -1},
        {"a track without elevations",
         makeTrack({{47.000, 8.0, {}, day}, {47.001, 8.0, {}, day + 10}, {47.002, 8.0, {}, day + 20}}), {}, {},
         kStep * 0.36, 20, kStep * 2 * 3.6 / 20, 0, 2},
        {"one point without time in the middle",
         makeTrack({{47.000, 8.0, 500, day}, {47.001, 8.0, 510, 0}, {47.002, 8.0, 505, day + 40},
                    {47.003, 8.0, 520, day + 50}}),
         500, 520, kStep * 0.36, 50, kStep * 3 * 3.6 / 50, 0, 3},
        {"the last point without time (a file cut off mid-point)",
         makeTrack({{47.000, 8.0, 500, day}, {47.001, 8.0, 510, day + 10}, {47.002, 8.0, 505, 0}}), 500, 510,
         kStep * 0.36, 10, kStep * 3.6 / 10, 0, 1},
        {"the first point with an unreadable time",
         makeTrack({{47.000, 8.0, 500, -1}, {47.001, 8.0, 510, day}, {47.002, 8.0, 505, day + 20}}), 500, 510,
         kStep * 0.18, 20, kStep * 3.6 / 20, 1, 2},
        {"one timed point", makeTrack({{47.000, 8.0, 612, day}}), 612, 612, {}, 0, {}, 0, 0},
        {"some heights", makeTrack({{47.000, 8.0, {}, 0}, {47.001, 8.0, 700, 0}, {47.002, 8.0, {}, 0}}), 700, 700, {},
         {}, {}, -1, -1},
    };
    for (const Case& c : cases) {
        TrackFigures f;
        ASSERT_TRUE(computeTrackFigures(c.track.get(), f)) << c.what;
        EXPECT_EQ(f.minElevation, c.minElevation) << c.what;
        EXPECT_EQ(f.maxElevation, c.maxElevation) << c.what;
        EXPECT_EQ(f.maxSpeed.has_value(), c.maxSpeed.has_value()) << c.what;
        // The cases carry no minimum speed of their own: one usable step is enough to set both
        // extremes, so they are present or absent together.
        EXPECT_EQ(f.minSpeed.has_value(), c.maxSpeed.has_value()) << c.what;
        // Presence was compared above; the guard keeps a mismatch from reading an empty optional
        // and lets the remaining checks run.
        if (c.maxSpeed && f.maxSpeed) {
            EXPECT_NEAR(*f.maxSpeed, *c.maxSpeed, 0.01) << c.what;
        }
        EXPECT_EQ(f.duration, c.duration) << c.what;
        EXPECT_EQ(f.averageSpeed().has_value(), c.average.has_value()) << c.what;
        if (c.average && f.averageSpeed()) {
            EXPECT_NEAR(*f.averageSpeed(), *c.average, 0.01) << c.what;
        }
        EXPECT_EQ(f.firstTimed, c.firstTimed) << c.what;
        EXPECT_EQ(f.lastTimed, c.lastTimed) << c.what;
        // The shortest track with several points has two steps, 2 * 111.19 = 222.4 m, which clears
        // the limit of 200. A single point has no length and is skipped.
        if (c.track->getWayPointCount() > 1) {
            EXPECT_GT(f.distance, 200.0) << c.what << ": the length needs no times";
        }
    }
}

TEST(TrackFigures, MissingFiguresReadAsADash)
{
    // Missing is not the same as zero: an empty figure gives the dash without its unit, whereas a
    // duration of 0 is written as 0:00:00.
    EXPECT_EQ(formatFigure(std::nullopt, 1, " km/h"), "–");
    EXPECT_EQ(formatFigure(12.34, 1, " km/h"), "12.3 km/h");
    EXPECT_EQ(formatDurationFigure(std::nullopt), "–");
    EXPECT_EQ(formatDurationFigure(4530), "1:15:30");
    EXPECT_EQ(std::string(kNoFigure), "–");
}

TEST(TrackFigures, StartAndStopShowTheDateOnDifferentDays)
{
    // Dates appear only if both texts can be split and their days differ. The days are compared as
    // written, without converting the offset: in the third row both moments fall on the same UTC
    // day, yet the dates are shown. In the last row the start has no seconds and stays as it is,
    // and the stop then shows its clock time alone.
    struct Case
    {
        const char* start;
        const char* stop;
        const char* startText;
        const char* stopText;
    } cases[] = {
        {"2009-03-06T16:26:23Z", "2009-03-06T17:41:38Z", "16:26:23", "17:41:38"},
        {"2026-02-18T18:04:30Z", "2026-05-03T15:34:22Z", "2026-02-18 18:04:30", "2026-05-03 15:34:22"},
        {"2026-02-18T23:59:59+01:00", "2026-02-19T00:00:01+01:00", "2026-02-18 23:59:59", "2026-02-19 00:00:01"},
        {"2026-02-18T18:04", "2026-02-19T18:04:30Z", "2026-02-18T18:04", "18:04:30"},
    };
    for (const Case& c : cases) {
        const StartStopText text = formatStartStop(c.start, c.stop);
        EXPECT_EQ(text.start, c.startText) << c.start;
        EXPECT_EQ(text.stop, c.stopText) << c.stop;
    }
}

TEST(TrackFigures, EdgeTracks)
{
    // The same object is passed to every call below, so a successful computation must reset what
    // an earlier one left. The route relies on this: its duration has to be empty although the
    // single point before it gave 0.
    TrackFigures f;
    EXPECT_FALSE(computeTrackFigures(nullptr, f));
    const auto empty = makeTrack({});
    EXPECT_FALSE(computeTrackFigures(empty.get(), f));

    const auto one = makeTrack({{47.0, 8.0, 612, 5000}});
    ASSERT_TRUE(computeTrackFigures(one.get(), f));
    EXPECT_EQ(formatDecimal(f.distance / 1000, 2, " km"), "0.00 km");
    EXPECT_FALSE(f.minSpeed) << "one point makes no pair";
    EXPECT_FALSE(f.averageSpeed());
    EXPECT_EQ(formatDurationFigure(f.duration), "0:00:00");
    EXPECT_EQ(f.minElevation, 612);

    // A route: no times, so no speeds and no duration, but its real length.
    const auto route = makeTrack({{47.0, 8.0, 0, 0}, {47.01, 8.0, 0, 0}, {47.01, 8.01, 0, 0}});
    ASSERT_TRUE(computeTrackFigures(route.get(), f));
    EXPECT_FALSE(f.duration);
    EXPECT_FALSE(f.maxSpeed);
    EXPECT_FALSE(f.averageSpeed());
    // The two legs are about 1112 m north and 1112 * cos(47.01°) = 758 m east, together some 1870
    // m.
    EXPECT_GT(f.distance, 1800);

    // An unreadable time (-1) between timed points: no step touching it counts,
    // and the duration spans the timed points.
    const auto bad = makeTrack({{47.0, 8.0, 0, 1000}, {47.001, 8.0, 0, -1}, {47.002, 8.0, 0, 1100}});
    ASSERT_TRUE(computeTrackFigures(bad.get(), f));
    EXPECT_EQ(f.duration, 100);
    EXPECT_FALSE(f.maxSpeed) << "neither step has two timed points";
}

TEST(TrackFigures, StretchInEitherOrder)
{
    // Point 2 lies off the meridian of the others, so the way from 1 to 3 is a detour and the
    // direct distance is strictly shorter.
    const auto track = makeTrack({{47.000, 8.0, 0, 100},
                                  {47.001, 8.0, 0, 160},
                                  {47.002, 8.001, 0, 220},
                                  {47.003, 8.0, 0, 400}});
    StretchFigures ab, ba;
    ASSERT_TRUE(computeStretchFigures(track.get(), 1, 3, ab));
    ASSERT_TRUE(computeStretchFigures(track.get(), 3, 1, ba));
    // Begin and end are sorted whatever the order of the arguments, and both ends belong to the
    // stretch: 1 to 3 makes three points, lasting 400 - 160 = 240 s.
    EXPECT_EQ(ab.begin, 1);
    EXPECT_EQ(ab.end, 3);
    EXPECT_EQ(ab.pointCount(), 3);
    EXPECT_EQ(ab.duration, 240);
    EXPECT_DOUBLE_EQ(ab.distance, trackDistance(track.get(), 1, 3));
    EXPECT_DOUBLE_EQ(ab.distance, ba.distance);
    EXPECT_DOUBLE_EQ(ab.directDistance, ba.directDistance);
    EXPECT_EQ(ab.duration, ba.duration);
    EXPECT_LT(ab.directDistance, ab.distance);
    EXPECT_NEAR(ab.averageSpeed().value(), ab.distance * 3.6 / 240, 1e-9);

    StretchFigures none;
    // Valid indices are 0 to 3; one outside is refused, not clamped. Equal indices are accepted
    // and give a stretch of zero length and duration, which has no average speed because no time
    // passes.
    EXPECT_FALSE(computeStretchFigures(track.get(), -1, 2, none));
    EXPECT_FALSE(computeStretchFigures(track.get(), 0, 4, none));
    EXPECT_TRUE(computeStretchFigures(track.get(), 2, 2, none));
    EXPECT_EQ(none.distance, 0.0);
    EXPECT_EQ(none.duration, 0);
    EXPECT_FALSE(none.averageSpeed());
}

TEST(TrackFigures, StretchTimesFromItsTimedPoints)
{
    // Times at points 1, 2 and 4 only.
    const auto track = makeTrack({{47.000, 8.0, 0, 0},
                                  {47.001, 8.0, 0, 1000},
                                  {47.002, 8.0, 0, 1060},
                                  {47.003, 8.0, 0, -1},
                                  {47.004, 8.0, 0, 1200},
                                  {47.005, 8.0, 0, 0}});
    // Each stretch shrinks to the timed points inside it: 0-5 becomes 1-4 and lasts 1200 - 1000 =
    // 200 s, and 2-4 lasts 1200 - 1060 = 140 s across the untimed point 3. With one timed point
    // the duration is 0, with none it is empty, and the last two numbers of such a row are not
    // used.
    const struct {
        int a, b;
        std::optional<int64_t> duration;
        int timedFrom, timedTo;
    } cases[] = {{0, 5, 200, 1, 4}, {0, 1, 0, 1, 1}, {2, 3, 0, 2, 2}, {3, 3, {}, 0, 0}, {5, 3, 0, 4, 4},
                 {1, 4, 200, 1, 4}, {0, 0, {}, 0, 0}, {2, 4, 140, 2, 4}};
    for (const auto& c : cases) {
        StretchFigures s;
        ASSERT_TRUE(computeStretchFigures(track.get(), c.a, c.b, s));
        EXPECT_EQ(s.duration, c.duration) << c.a << "-" << c.b;
        if (c.duration) {
            EXPECT_DOUBLE_EQ(s.timedDistance, trackDistance(track.get(), c.timedFrom, c.timedTo)) << c.a << "-" << c.b;
        }
        int first = 0, last = 0;
        // timedPointsBetween gets its indices sorted here, since the cases also hold reversed
        // pairs such as 5-3. It must find a timed point exactly when the stretch has a duration.
        EXPECT_EQ(timedPointsBetween(*track, std::min(c.a, c.b), std::max(c.a, c.b), first, last),
                  c.duration.has_value());
    }
}

TEST(TrackFigures, BuiltInSampleWalk)
{
    const std::unique_ptr<Gpx> gpx(AnalyzeXmlFile(ROVANTA_BUILD_DIR "/data/test-track.gpx"));
    // Stops the test if the sample could not be loaded, before the pointer is used.
    ASSERT_TRUE(gpx);
    const Track* track = gpx->getTrack(0);
    TrackFigures f;
    ASSERT_TRUE(computeTrackFigures(track, f));
    EXPECT_EQ(formatClockTime(track->getWayPoint(0)->getTime()), "16:26:23");
    EXPECT_EQ(formatClockTime(track->getWayPoint(729)->getTime()), "17:41:38");
    // The duration matches the two clock times above: 17:41:38 - 16:26:23 = 1:15:15.
    EXPECT_EQ(formatDurationFigure(f.duration), "1:15:15");
    EXPECT_GT(f.distance, 0.0);
    EXPECT_LE(f.minSpeed, f.maxSpeed);
}
