// The box of the map's ways: every node counts, ways without nodes add
// nothing, and without any node the box is left as it was.
#include "OsmMap.h"

#include <gtest/gtest.h>

namespace {

OsmWay wayThrough(std::vector<OsmPoint> points)
{
    OsmWay way;
    way.points = std::move(points);
    return way;
}

} // namespace

TEST(OsmWaysBox, HoldsEveryNodeAndIsUntouchedWithoutOne)
{
    OsmBox box{1, 2, 3, 4};
    EXPECT_FALSE(osmWaysBox({}, box));
    EXPECT_FALSE(osmWaysBox({wayThrough({}), wayThrough({})}, box));
    EXPECT_EQ(box.south, 1);
    EXPECT_EQ(box.west, 2);
    EXPECT_EQ(box.north, 3);
    EXPECT_EQ(box.east, 4);

    ASSERT_TRUE(osmWaysBox({wayThrough({}), wayThrough({{47.1, 9.5}, {47.3, 9.4}}), wayThrough({{-1.5, 9.45}})}, box));
    EXPECT_EQ(box.south, -1.5);
    EXPECT_EQ(box.west, 9.4);
    EXPECT_EQ(box.north, 47.3);
    EXPECT_EQ(box.east, 9.5);
}
