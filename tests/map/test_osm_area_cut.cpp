// A large map is cut to the area around the track: a region of shifted copies
// of the Liechtenstein extract, cut around a track in the middle copy, keeps
// exactly the ways of the whole region that reach the area, in every format,
// while holding only a part of the nodes.
#include "OsmCollect.h"
#include "osm_read_support.h"
#include "osm_region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string kExtract = std::string(ROVANTA_CORPUS) + "/osm/osm2pgsql__liechtenstein-2013-08-03.osm";

bool reaches(const OsmWay& way, const OsmBox& area)
{
    for (const OsmPoint& p : way.points)
        if (area.contains(p))
            return true;
    return false;
}

} // namespace

TEST(OsmAreaCut, ARegionOfShiftedCopiesIsCutAroundTheTrack)
{
    TempDir dir;
    testsupport::writeOsmRegion(kExtract, dir.file("region.osm"), 3, 0.25, true);
    // Unsorted as the copies follow each other: the second pass finds the
    // nodes of a kept way wherever they stand.
    testsupport::writeOsmRegion(kExtract, dir.file("unsorted.osm"), 3, 0.25, false);
    ASSERT_EQ(shell("osmium cat -f pbf " + dir.file("region.osm") + " -o " + dir.file("region.osm.pbf")), "");
    ASSERT_EQ(shell("gzip -1 -c " + dir.file("region.osm") + " > " + dir.file("region.osm.gz")), "");

    const MapRead whole = readMap(dir.file("region.osm"));
    ASSERT_TRUE(whole.ok) << whole.error;
    EXPECT_FALSE(whole.map.cut);
    const OsmBox track{47.39, 9.53, 47.41, 9.56};  // in the middle copy, 0.25 degrees north of Vaduz
    const OsmBox area = osmAreaAround(track);
    std::vector<OsmWay> expected;
    for (const OsmWay& way : whole.map.ways)
        if (reaches(way, area))
            expected.push_back(way);
    ASSERT_GT(expected.size(), 500u);
    ASSERT_LT(expected.size(), whole.map.ways.size() / 3);

    OsmReadOptions options;
    options.track = track;
    options.cutAbove = 1 << 20;
    for (const char* form : {"region.osm", "unsorted.osm", "region.osm.pbf", "region.osm.gz"}) {
        const MapRead cut = readMap(dir.file(form), options);
        ASSERT_TRUE(cut.ok) << form << ": " << cut.error;
        EXPECT_TRUE(cut.map.cut) << form;
        EXPECT_EQ(cut.map.area.south, area.south) << form;
        EXPECT_EQ(cut.map.area.east, area.east) << form;
        EXPECT_TRUE(sameWays(cut.map.ways, expected, 1e-7)) << form;
        EXPECT_LT(cut.map.nodeCount, whole.map.nodeCount / 3) << form << ": only the area's nodes are held";
    }

    // Up to the size limit the whole map is read, track or not.
    options.cutAbove = 1ull << 40;
    const MapRead small = readMap(dir.file("region.osm.pbf"), options);
    ASSERT_TRUE(small.ok) << small.error;
    EXPECT_FALSE(small.map.cut);
    EXPECT_EQ(small.map.ways.size(), whole.map.ways.size());
}

TEST(OsmAreaCut, TheAreaIsTheTrackWidenedByItsSizeAndAtLeastTheMargin)
{
    const double degreeM = 111320.0;
    struct Case
    {
        const char* what;
        OsmBox track;
        OsmBox area;
    } cases[] = {
        {"a point on the equator", {0, 0, 0, 0},
         {-kOsmAreaMargin / degreeM, -kOsmAreaMargin / degreeM, kOsmAreaMargin / degreeM, kOsmAreaMargin / degreeM}},
        {"a track larger than the margin", {47.0, 9.0, 47.2, 9.4}, {46.8, 8.6, 47.4, 9.8}},
        // The margin's longitude is taken at 89 degrees at most.
        {"near the pole and the date line", {89.9, 179.0, 89.95, 179.9},
         {89.85, 179.0 - kOsmAreaMargin / degreeM / std::cos(89.0 * M_PI / 180.0), 90.0, 180.0}},
    };
    for (const Case& c : cases) {
        const OsmBox area = osmAreaAround(c.track);
        EXPECT_NEAR(area.south, c.area.south, 1e-9) << c.what;
        EXPECT_NEAR(area.west, c.area.west, 1e-9) << c.what;
        EXPECT_NEAR(area.north, c.area.north, 1e-9) << c.what;
        EXPECT_NEAR(area.east, c.area.east, 1e-9) << c.what;
        EXPECT_TRUE(area.contains(c.track)) << c.what;
    }
    // At 60 degrees a degree of longitude is half as long: the margin takes twice as many.
    const OsmBox north = osmAreaAround({60, 10, 60, 10});
    EXPECT_NEAR(north.east - 10, 2 * (north.north - 60), 1e-9);
}
