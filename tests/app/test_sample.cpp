// The built-in resources: the sample walk as the reader sees it, and that the
// embedded sample and font are the files the data directory carries.
#include "Gpx.h"
#include "GpxAnalyzer.h"
#include "Track.h"
#include "WayPoint.h"
#include "res.h"

#include "test_startup_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

// Checks the embedded sample walk and font from several sides: parsed into tracks and points,
// compared with files in the build's data directory, and compared with what the sample generator
// writes. SampleGpxText is the common reference for the sample tests, so a change to the walk has
// to reach the generator and the test track as well. This helper supplies the distances for the
// walk's checks; it treats the ground as flat and shrinks a degree of longitude by the cosine of
// the first point's latitude, about 75,920 m at 47 degrees, which is good enough for neighbouring
// points.
double metresBetween(const WayPoint& a, const WayPoint& b)
{
    const double kMetresPerDegree = 111320.0;
    const double kPi = 3.14159265358979323846;
    const double north = (b.getLatitude() - a.getLatitude()) * kMetresPerDegree;
    const double east =
        (b.getLongitude() - a.getLongitude()) * kMetresPerDegree * std::cos(a.getLatitude() * kPi / 180.0);
    return std::hypot(north, east);
}

TEST(BuiltInSample, IsOneTimedElevatedWalkOfSeventyFiveMinutes)
{
    const std::unique_ptr<Gpx> gpx(AnalyzeXmlBuf(SampleGpxText()));
    ASSERT_TRUE(gpx);
    EXPECT_EQ(gpx->getVersion(), "1.0");
    ASSERT_EQ(gpx->getTrackCount(), 1);
    const Track& track = *gpx->getTrack(0);
    EXPECT_EQ(track.getTrackName(), "ACTIVE LOG");
    EXPECT_EQ(track.getTrackNumber(), 9);
    // Must stop the test on a mismatch, since index 729 and the loop below rely on exactly 730
    // points.
    ASSERT_EQ(track.getWayPointCount(), 730);
    const WayPoint& first = *track.getWayPoint(0);
    const WayPoint& last = *track.getWayPoint(729);
    EXPECT_EQ(first.getTime(), "2009-03-06T16:26:23Z");
    EXPECT_EQ(last.getTime(), "2009-03-06T17:41:38Z");
    // 4515 seconds over 729 steps; with steps of 6 or 7 seconds that means 588 sixes and 141
    // sevens.
    EXPECT_EQ(last.getSecond() - first.getSecond(), 75 * 60 + 15);
    // A round walk: it ends near where it began.
    EXPECT_LT(metresBetween(first, last), 100.0);

    for (int i = 0; i < 730; ++i) {
        const WayPoint& p = *track.getWayPoint(i);
        EXPECT_GT(p.getSecond(), 0) << i;
        EXPECT_GE(p.getLatitude(), gpx->getMinLatitude()) << i;
        EXPECT_LE(p.getLatitude(), gpx->getMaxLatitude()) << i;
        EXPECT_GE(p.getLongitude(), gpx->getMinLongitude()) << i;
        EXPECT_LE(p.getLongitude(), gpx->getMaxLongitude()) << i;
        EXPECT_GT(p.getElevation(), 500.0) << i;
        // The first point has no predecessor to measure from.
        if (i == 0)
            continue;
        const WayPoint& before = *track.getWayPoint(i - 1);
        const auto step = p.getSecond() - before.getSecond();
        EXPECT_TRUE(step == 6 || step == 7) << i << ": " << step;
        // Walking pace and a smooth profile: no jumps between neighbours.
        const double pace = metresBetween(before, p) / step;
        EXPECT_GT(pace, 0.5) << i;
        EXPECT_LT(pace, 2.0) << i;
        EXPECT_LT(std::fabs(p.getElevation() - before.getElevation()), 1.5) << i;
    }
    // Strictly less, so bounds collapsed to a single value fail even though points lying on them
    // would pass the loop.
    EXPECT_LT(gpx->getMinLatitude(), gpx->getMaxLatitude());
    EXPECT_LT(gpx->getMinLongitude(), gpx->getMaxLongitude());
}

TEST(BuiltInSample, TestDataOfTheDataDirectory)
{
    // The test track is the walk and the way back; the map lies around it.
    const std::unique_ptr<Gpx> test(AnalyzeXmlFile(buildPath("data/test-track.gpx").c_str()));
    ASSERT_TRUE(test);
    ASSERT_EQ(test->getTrackCount(), 2);
    const std::unique_ptr<Gpx> sample(AnalyzeXmlBuf(SampleGpxText()));
    const Track& walk = *test->getTrack(0);
    ASSERT_EQ(walk.getWayPointCount(), sample->getTrack(0)->getWayPointCount());
    EXPECT_EQ(walk.getWayPoint(5)->getLatitude(), sample->getTrack(0)->getWayPoint(5)->getLatitude());
    const Track& back = *test->getTrack(1);
    EXPECT_GE(back.getWayPointCount(), 2);
    // The way back sets out from point 720, not from the walk's last point, 729. The equality is
    // exact, so both places in the file must parse to the same number.
    EXPECT_EQ(back.getWayPoint(0)->getLatitude(), walk.getWayPoint(720)->getLatitude());
    const std::string map = readWholeFile(buildPath("data/test-map.osm"));
    EXPECT_NE(map.find("<tag k=\"natural\" v=\"water\"/>"), std::string::npos);
    EXPECT_NE(map.find("<tag k=\"highway\" v=\"residential\"/>"), std::string::npos);
}

TEST(BuiltInSample, GeneratorWritesTheSameBytesEveryTime)
{
    TempDir dir;
    // Two runs with different output names: neither the name nor an earlier run may leave a trace
    // in the bytes.
    for (const char* name : {"one.gpx", "two.gpx"}) {
        ProgramLaunch launch;
        launch.program = buildPath("host/rovanta-sample-gpx");
        launch.args = {dir.file(name)};
        ASSERT_EQ(runProgram(launch).status, 0);
        EXPECT_EQ(readWholeFile(dir.file(name)), SampleGpxText()) << name;
    }
    // Without an output path the generator must refuse with status 2 and its usage text.
    ProgramLaunch noOutput;
    noOutput.program = buildPath("host/rovanta-sample-gpx");
    const ProgramRun run = runProgram(noOutput);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage: rovanta-sample-gpx [--test-track | --test-map] OUTPUT"), std::string::npos);
}

TEST(BuiltInFont, IsVeraAsInTheDataDirectory)
{
    ASSERT_EQ(VeraFontSize(), 65932u);
    const std::string file = readWholeFile(buildPath("data/fonts/Vera.ttf"));
    // The length is passed explicitly because the font begins with a zero byte, where a plain C
    // string would end at once.
    EXPECT_EQ(file, std::string(reinterpret_cast<const char*>(VeraFontData()), VeraFontSize()));
    // A TrueType file starts with the version 1.0 tag.
    EXPECT_EQ(file.substr(0, 4), std::string("\0\1\0\0", 4));
}

} // namespace
