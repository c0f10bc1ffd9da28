// Track figures: haversine distances, durations, speeds and their texts, on
// small tracks and on the built-in sample walk.
#include "Gpx.h"
#include "GpxAnalyzer.h"
#include "TrackFigures.h"
#include "track_builder.h"

#include <gtest/gtest.h>

#include <memory>

using testsupport::makeTrack;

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

TEST(TrackFigures, OneDegreeOfLatitudeOnAMeridian)
{
    const auto track = makeTrack({{47.0, 8.0, 0, 0}, {48.0, 8.0, 0, 0}});
    EXPECT_NEAR(pointDistance(track->getWayPoint(0), track->getWayPoint(1)), 111194.93, 0.01);
    EXPECT_EQ(formatDecimal(trackDistance(track.get(), 0, 1) / 1000.0, 2, " km"), "111.19 km");
    EXPECT_EQ(trackDistance(track.get(), 1, 1), 0.0);
    EXPECT_EQ(trackDistance(track.get(), 1, 0), 0.0) << "end before begin";
}

TEST(TrackFigures, DistanceIgnoresElevationAndIsSymmetric)
{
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
    EXPECT_NEAR(f.maxSpeed, 40.03, 0.01);
    EXPECT_NEAR(f.minSpeed, 20.01, 0.01) << "the step without time is left out";
    EXPECT_NEAR(f.distance, 3 * 111.195, 0.01);
    EXPECT_EQ(f.duration, 30);
    EXPECT_NEAR(f.averageSpeed(), f.distance * 3.6 / 30, 1e-9);
}

TEST(TrackFigures, EdgeTracks)
{
    TrackFigures f;
    EXPECT_FALSE(computeTrackFigures(nullptr, f));
    const auto empty = makeTrack({});
    EXPECT_FALSE(computeTrackFigures(empty.get(), f));

    const auto one = makeTrack({{47.0, 8.0, 612, 5000}});
    ASSERT_TRUE(computeTrackFigures(one.get(), f));
    EXPECT_EQ(formatDecimal(f.distance / 1000, 2, " km"), "0.00 km");
    EXPECT_EQ(formatDecimal(f.minSpeed, 1, " km/h"), "0.0 km/h");
    EXPECT_EQ(formatDecimal(f.maxSpeed, 1, " km/h"), "0.0 km/h");
    EXPECT_EQ(formatDecimal(f.averageSpeed(), 1, " km/h"), "0.0 km/h");
    EXPECT_EQ(formatDuration(f.duration), "0:00:00");
    EXPECT_EQ(f.minElevation, 612);

    // A route: no times, so no speeds and no duration, but its real length.
    const auto route = makeTrack({{47.0, 8.0, 0, 0}, {47.01, 8.0, 0, 0}, {47.01, 8.01, 0, 0}});
    ASSERT_TRUE(computeTrackFigures(route.get(), f));
    EXPECT_EQ(f.duration, 0);
    EXPECT_EQ(f.maxSpeed, 0.0);
    EXPECT_EQ(f.averageSpeed(), 0.0);
    EXPECT_GT(f.distance, 1800);

    // An unreadable time (-1) next to a timed point: the raw values are used.
    const auto bad = makeTrack({{47.0, 8.0, 0, 1000}, {47.001, 8.0, 0, -1}, {47.002, 8.0, 0, 1100}});
    ASSERT_TRUE(computeTrackFigures(bad.get(), f));
    EXPECT_EQ(f.duration, 100);
    EXPECT_GT(f.maxSpeed, 0.0) << "the step from -1 to 1100 is positive and counts";
}

TEST(TrackFigures, StretchInEitherOrder)
{
    const auto track = makeTrack({{47.000, 8.0, 0, 100},
                                  {47.001, 8.0, 0, 160},
                                  {47.002, 8.001, 0, 220},
                                  {47.003, 8.0, 0, 400}});
    StretchFigures ab, ba;
    ASSERT_TRUE(computeStretchFigures(track.get(), 1, 3, ab));
    ASSERT_TRUE(computeStretchFigures(track.get(), 3, 1, ba));
    EXPECT_EQ(ab.begin, 1);
    EXPECT_EQ(ab.end, 3);
    EXPECT_EQ(ab.pointCount(), 3);
    EXPECT_EQ(ab.duration, 240);
    EXPECT_DOUBLE_EQ(ab.distance, trackDistance(track.get(), 1, 3));
    EXPECT_DOUBLE_EQ(ab.distance, ba.distance);
    EXPECT_DOUBLE_EQ(ab.directDistance, ba.directDistance);
    EXPECT_EQ(ab.duration, ba.duration);
    EXPECT_LT(ab.directDistance, ab.distance);

    StretchFigures none;
    EXPECT_FALSE(computeStretchFigures(track.get(), -1, 2, none));
    EXPECT_FALSE(computeStretchFigures(track.get(), 0, 4, none));
    EXPECT_TRUE(computeStretchFigures(track.get(), 2, 2, none));
    EXPECT_EQ(none.distance, 0.0);
}

TEST(TrackFigures, BuiltInSampleWalk)
{
    const std::unique_ptr<Gpx> gpx(AnalyzeXmlFile(ROVANTA_BUILD_DIR "/data/test-track.gpx"));
    ASSERT_TRUE(gpx);
    const Track* track = gpx->getTrack(0);
    TrackFigures f;
    ASSERT_TRUE(computeTrackFigures(track, f));
    EXPECT_EQ(formatClockTime(track->getWayPoint(0)->getTime()), "16:26:23");
    EXPECT_EQ(formatClockTime(track->getWayPoint(729)->getTime()), "17:41:38");
    EXPECT_EQ(formatDuration(f.duration), "1:15:15");
    EXPECT_GT(f.distance, 0.0);
    EXPECT_LE(f.minSpeed, f.maxSpeed);
}
