// Real GPX files written by devices, services and converters: every one is
// read without a crash, and a handful are checked against values taken from
// the files by hand.
#include "Gpx.h"
#include "GpxAnalyzer.h"
#include "Track.h"
#include "WayPoint.h"
#include "cvDebug.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
std::string corpusFile(const std::string& name) { return std::string(ROVANTA_CORPUS) + "/gpx/" + name; }

// Reads a file with the debug log silenced.
std::unique_ptr<Gpx> readSilently(const std::string& path)
{
    const int old = corvel_debug_filter;
    cvSetDebugFilter(0);
    std::unique_ptr<Gpx> gpx(AnalyzeXmlFile(path.c_str()));
    cvSetDebugFilter(old);
    return gpx;
}

int pointCount(const Gpx& gpx)
{
    int total = 0;
    for (int i = 0; i < gpx.getTrackCount(); ++i)
        total += gpx.getTrack(i)->getWayPointCount();
    return total;
}
} // namespace

TEST(GpxCorpus, EveryFileIsReadWithoutCrash)
{
    DIR* dir = opendir((std::string(ROVANTA_CORPUS) + "/gpx").c_str());
    ASSERT_NE(dir, nullptr) << "no corpus at " << ROVANTA_CORPUS;
    int files = 0;
    int documents = 0;
    while (dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".gpx") != 0)
            continue;
        ++files;
        const std::unique_ptr<Gpx> gpx = readSilently(corpusFile(name));
        if (!gpx)
            continue;
        ++documents;
        for (int t = 0; t < gpx->getTrackCount(); ++t)
        {
            const Track* track = gpx->getTrack(t);
            for (int p = 0; p < track->getWayPointCount(); ++p)
            {
                const WayPoint* point = track->getWayPoint(p);
                EXPECT_TRUE(std::isfinite(point->getLatitude()) && std::isfinite(point->getLongitude()) &&
                            std::isfinite(point->getElevation()))
                    << name;
                EXPECT_GE(point->getSecond(), -1) << name;
            }
        }
    }
    closedir(dir);
    EXPECT_GE(files, 40);
    // Only the file that is no GPX at all ("<xml€></xml>") gives nothing.
    EXPECT_EQ(documents, files - 1);
}

TEST(GpxCorpus, FilesCheckedByHand)
{
    struct Case
    {
        const char* file;
        int tracks;
        int points;
        int track;           // the track checked below
        const char* name;
        int trackPoints;
        int64_t firstSecond; // of the checked track's first point
        int64_t lastSecond;  // and of its last
    };
    const Case cases[] = {
        // Millisecond times.
        {"georust__garmin-activity.gpx", 2, 988, 0, "casual stroll", 988, 1501339595, 1501345093},
        // Numeric offsets without colon: 11:11:59+0100 is 10:11:59 UTC.
        {"josm__1485101437.8189685.gpx", 1, 1603, 0, "", 1603, 1485079919, 1485092307},
        // Fraction and "+01:00".
        {"gpxpy__track-with-less-sec-time.gpx", 1, 2, 0, "", 2, 1449844993, 1449844993},
        // Beyond 2038.
        {"josm__PosData-20081216-115434.gpx", 1, 1285, 0, "", 1285, 3153038074, 3153041087},
        // Before 1970: unreadable, -1.
        {"gpxpy__Mojstrovka.gpx", 1, 184, 0, "", 184, -1, -1},
        // 2762 tracks, then 903 way points.
        {"josm__munich.gpx", 3665, 6427, 0, "86739", 2, 0, 0},
        // 3 tracks of 14 segments, 46 way points, CDATA names.
        {"togeojson__blue_hills.gpx", 49, 1289, 0, "BIG LOOP", 309, 993395349, 993405899},
        // CDATA name and a comment right after the point.
        {"gpxpy__gpx-with-node-with-comments.gpx", 1, 1, 0, "2014-05-06_132925", 1, 1399379373, 1399379373},
        // No declaration, three segments, fractional times.
        {"togeojson__Friday-Evening-Run.gpx", 1, 17, 0, "Friday Evening Run", 17, 1746201075, 1746203645},
        // Track, route, way point, in that order.
        {"georust__viking_with_route_extensions.gpx", 3, 6, 2, "WP: 001", 1, 0, 0},
        // Points with invalid positions are left out, way points with them.
        {"togeojson__bad.gpx", 2, 0, 1, "route name", 0, 0, 0},
        // A trk without trkseg.
        {"josm__input.gpx", 1, 0, 0, "", 0, 0, 0},
        // Byte-order mark, way point only.
        {"gpxpy__unicode_with_bom.gpx", 1, 1, 0, "WP: test", 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::unique_ptr<Gpx> gpx = readSilently(corpusFile(c.file));
        ASSERT_TRUE(gpx);
        EXPECT_EQ(gpx->getTrackCount(), c.tracks);
        EXPECT_EQ(pointCount(*gpx), c.points);
        const Track* track = gpx->getTrack(c.track);
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->getTrackName(), c.name);
        ASSERT_EQ(track->getWayPointCount(), c.trackPoints);
        if (c.trackPoints == 0)
            continue;
        EXPECT_EQ(track->getWayPoint(0)->getSecond(), c.firstSecond);
        EXPECT_EQ(track->getWayPoint(c.trackPoints - 1)->getSecond(), c.lastSecond);
    }
}

TEST(GpxCorpus, HeaderAndFieldValues)
{
    const std::unique_ptr<Gpx> all = readSilently(corpusFile("gpxpy__gpx1.1_with_all_fields.gpx"));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->getCreator(), "...");
    EXPECT_EQ(all->getVersion(), "1.1");
    const std::vector<std::string> names = {"example name t", "", "example name", "second route", "WP: example name",
                                            "WP:"};
    ASSERT_EQ(all->getTrackCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(all->getTrack(i)->getTrackName(), names[i]) << i;
    EXPECT_EQ(all->getTrack(0)->getTrackNumber(), 1);
    EXPECT_EQ(all->getTrack(2)->getTrackNumber(), 7);
    const WayPoint* first = all->getTrack(0)->getWayPoint(0);
    EXPECT_DOUBLE_EQ(first->getLatitude(), 10.1);
    EXPECT_DOUBLE_EQ(first->getLongitude(), -20.2);
    EXPECT_DOUBLE_EQ(first->getElevation(), 11.1);
    EXPECT_EQ(first->getTime(), "2013-01-01T12:00:04");
    EXPECT_EQ(first->getSecond(), 1357041604);
    const WayPoint* wpt = all->getTrack(4)->getWayPoint(0);
    EXPECT_EQ(wpt->getComment(), "example cmt");
    EXPECT_EQ(wpt->getDescription(), "example desc");

    const std::unique_ptr<Gpx> drumlish = readSilently(corpusFile("josm__drumlish.gpx"));
    ASSERT_TRUE(drumlish);
    // "creator= " with a blank after the equals sign still gives the value.
    EXPECT_EQ(drumlish->getCreator(), "A-GPS Tracker1.7");
    EXPECT_EQ(drumlish->getTrack(0)->getWayPointCount(), 865);
}
