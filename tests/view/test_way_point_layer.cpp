// The named way points over the view: which entries of a document are way
// points, where their names go (a fixed ten-pixel text measure), which one a
// click hits, and their markers and names drawn with the track scene.
#include "WayPointLayer.h"

#include "Gpx.h"
#include "GpxAnalyzer.h"
#include "TrackCanvas.h"
#include "ViewProjection.h"
#include "cairo_pixels.h"
#include "pixel_colour.h"
#include "track_builder.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

using testsupport::makeTrack;

namespace {

// Ten pixels per character, ten high, the origin at the ink's bottom left.
TextBox tenPixels(const std::string& text)
{
    return TextBox{10.0 * text.size(), 10.0, 0.0, -10.0};
}

const int kW = 300, kH = 200;

TEST(WayPointEntries, AreTheReadersOnePointWpEntriesWithANamedPoint)
{
    const std::unique_ptr<Gpx> gpx(
        AnalyzeXmlBuf("<gpx version=\"1.1\"><wpt lat=\"47.1\" lon=\"8.1\"><name>Hut</name></wpt>"
                      "<trk><name>WP: Bridge</name><trkseg><trkpt lat=\"47\" lon=\"8\"/><trkpt lat=\"47.2\" "
                      "lon=\"8\"/></trkseg></trk>"
                      "<trk><name>Summit</name><trkseg><trkpt lat=\"47\" lon=\"8\"/></trkseg></trk>"
                      "<wpt lat=\"47.3\" lon=\"8.3\"/>"
                      "<wpt lat=\"47.4\" lon=\"8.4\"><name>Well</name></wpt></gpx>"));
    ASSERT_NE(gpx, nullptr);
    const std::vector<const WayPoint*> points = namedWayPoints(*gpx);
    ASSERT_EQ(points.size(), 2u) << "a two-point track, a plain track and a nameless way point are left out";
    EXPECT_EQ(points[0]->getName(), "Hut");
    EXPECT_EQ(points[1]->getName(), "Well");
    EXPECT_DOUBLE_EQ(points[1]->getLatitude(), 47.4);
}

struct PlacementCase
{
    const char* why;
    std::vector<double> xy;
    std::vector<std::string> names;
    std::vector<int> placedPoints; // in placing order
    std::vector<double> textX;     // of each placed name, and its textY
    std::vector<double> textY;
};

void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.why;
}

class WayPointNamePlacement : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(WayPointNamePlacement, TakesTheFirstFreeSpot)
{
    const PlacementCase& c = GetParam();
    const std::vector<PlacedName> placed = placeWayPointNames(c.xy, c.names, tenPixels, kW, kH);
    ASSERT_EQ(placed.size(), c.placedPoints.size()) << c.why;
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].point, c.placedPoints[i]) << c.why;
        EXPECT_DOUBLE_EQ(placed[i].textX, c.textX[i]) << c.why;
        EXPECT_DOUBLE_EQ(placed[i].textY, c.textY[i]) << c.why;
    }
}

// The marker's radius 4.5 and a gap of 4: a name starts 8.5 pixels right of
// its point, or ends 8.5 pixels left of it; above and below it is centred.
INSTANTIATE_TEST_SUITE_P(
    Table, WayPointNamePlacement,
    ::testing::Values(
        PlacementCase{"alone: right of the marker", {100, 100}, {"Hut"}, {0}, {108.5}, {105}},
        PlacementCase{
            "a marker on the right: left of it", {100, 100, 140, 100}, {"Hut", "Well"}, {0, 1}, {61.5, 148.5}, {105, 105}},
        PlacementCase{"right and left taken: above",
                      {100, 100, 140, 100, 60, 100},
                      {"Hut", "Well", "Pass"},
                      {0, 1, 2},
                      {85, 148.5, 11.5},
                      {91.5, 105, 105}},
        PlacementCase{"one spot: right, left, then no room",
                      {100, 100, 100, 100, 100, 100},
                      {"A", "B", "C"},
                      {0, 1},
                      {108.5, 81.5},
                      {105, 105}},
        PlacementCase{"at the right edge: left of the marker", {290, 100}, {"Hut"}, {0}, {251.5}, {105}},
        PlacementCase{"at the left edge: right of the marker", {3, 100}, {"Hut"}, {0}, {11.5}, {105}},
        PlacementCase{"at the top edge: right of it, slid down", {100, 2}, {"Hut"}, {0}, {108.5}, {13}},
        PlacementCase{"at the bottom edge: right of it, slid up", {100, 199}, {"Hut"}, {0}, {108.5}, {197}},
        PlacementCase{"in the top right corner: left of it, slid down", {295, 1}, {"Hut"}, {0}, {256.5}, {13}},
        PlacementCase{"too wide for either side: above, slid right",
                      {100, 100},
                      {std::string(26, 'w')},
                      {0},
                      {3},
                      {91.5}},
        PlacementCase{"too wide for either side at the top: below", {150, 5}, {std::string(26, 'w')}, {0}, {20}, {23.5}},
        PlacementCase{"wider than the canvas: right of it, cut as before",
                      {100, 100},
                      {std::string(31, 'w')},
                      {0},
                      {108.5},
                      {105}},
        PlacementCase{"outside the canvas: no name", {-5, 100, 100, 250}, {"West", "South"}, {}, {}, {}},
        PlacementCase{"no name, nothing to place", {100, 100}, {""}, {}, {}, {}}));

TEST(WayPointNamePlacement, NamesNeverOverlapNamesOrMarkersAndStayBesideTheirPointInsideTheCanvas)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, kW), y(0, kH);
    std::vector<double> xy;
    std::vector<std::string> names;
    // Crowded enough that many names lose their spots, not so crowded that
    // no spot inside the canvas stays free.
    for (int i = 0; i < 120; ++i) {
        xy.push_back(x(random));
        xy.push_back(y(random));
        names.push_back(std::string(1 + i % 7, 'n'));
    }
    const std::vector<PlacedName> placed = placeWayPointNames(xy, names, tenPixels, kW, kH);
    ASSERT_GT(placed.size(), 10u);
    for (size_t i = 0; i < placed.size(); ++i) {
        const PlacedName& a = placed[i];
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const PlacedName& b = placed[j];
            EXPECT_FALSE(b.right > a.left && a.right > b.left && b.bottom > a.top && a.bottom > b.top)
                << i << ", " << j;
        }
        for (size_t p = 0; p < names.size(); ++p) {
            const double px = xy[2 * p], py = xy[2 * p + 1];
            EXPECT_FALSE(px + 4.5 > a.left && a.right > px - 4.5 && py + 4.5 > a.top && a.bottom > py - 4.5)
                << "name " << i << " over marker " << p;
        }
        const double px = xy[2 * a.point], py = xy[2 * a.point + 1];
        EXPECT_LE(std::max({a.left - px, px - a.right, a.top - py, py - a.bottom}), 8.5) << i;
        EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= kW && a.bottom <= kH) << "name " << i << " cut by an edge";
    }
}

TEST(WayPointNear, FindsTheNearestMarkerWithinTheRadius)
{
    const std::vector<double> xy{100, 100, 110, 100, 200, 50};
    EXPECT_EQ(wayPointNear(xy, 103, 101, 8), 0);
    EXPECT_EQ(wayPointNear(xy, 108, 99, 8), 1);
    EXPECT_EQ(wayPointNear(xy, 205, 55, 8), 2) << "7.07 pixels away";
    EXPECT_EQ(wayPointNear(xy, 150, 150, 8), -1);
    EXPECT_EQ(wayPointNear({}, 0, 0, 8), -1);
}

using testsupport::Rgb8;

// A horizontal track from (10, 20) to (10, 21) and one named way point,
// drawn exactly into a kW x kH canvas.
class OneWayPointScene
{
public:
    OneWayPointScene(double latitude, double longitude, const std::string& name)
        : mTrack(makeTrack({{10.0, 20.0, 0}, {10.0, 21.0, 0}})),
          mPoint(makeTrack({{latitude, longitude, 0}}, "WP: " + name)), mPoints{mPoint->getWayPoint(0)}
    {
        mPoint->getWayPoint(0)->setName(name);
        mScene.track = mTrack.get();
        mScene.box = trackBox(*mTrack);
        mScene.view.mWidth = kW;
        mScene.view.mHeight = kH;
        mScene.wayPoints = &mPoints;
        ViewProjection(mScene.view, mScene.box, 0).project(latitude, longitude, 0, x, y, true);
    }
    std::unique_ptr<TestCanvas> draw(bool showWaypoints)
    {
        mScene.showWaypoints = showWaypoints;
        auto canvas = std::make_unique<TestCanvas>(kW, kH);
        drawTrackScene(canvas->cr(), mScene, kExactDrawing);
        return canvas;
    }
    // Name ink: dark pixels of the rows around the marker between the columns,
    // where the grid is light.
    static int inkBetween(const TestCanvas& canvas, int left, int right, double y)
    {
        int ink = 0;
        for (int px = std::max(0, left); px < std::min(right, kW); ++px)
            for (int py = static_cast<int>(y) - 8; py < static_cast<int>(y) + 8; ++py) {
                const Rgb8 p = canvas.pixel(px, py);
                ink += p.r + p.g + p.b < 3 * 120;
            }
        return ink;
    }

    double x = 0, y = 0;

private:
    std::unique_ptr<Track> mTrack;
    std::unique_ptr<Track> mPoint;
    std::vector<const WayPoint*> mPoints;
    TrackScene mScene;
};

TEST(WayPointLayer, MarkersAndNamesAreDrawnWithTheWaypointsOption)
{
    // The way point at the track's middle, a little north, lands at the
    // canvas centre's x.
    OneWayPointScene scene(10.2, 20.5, "Hut");
    ASSERT_NEAR(scene.x, 150, 1e-9);
    const auto shown = scene.draw(true);
    const Rgb8 marker = shown->pixel(150, static_cast<int>(scene.y));
    EXPECT_NEAR(marker.r, 140, 2);
    EXPECT_NEAR(marker.g, 31, 2);
    EXPECT_NEAR(marker.b, 148, 2);
    EXPECT_GT(OneWayPointScene::inkBetween(*shown, 158, 190, scene.y), 10) << "the name beside the marker";
    const auto plain = scene.draw(false);
    EXPECT_GT(plain->pixel(150, static_cast<int>(scene.y)).g, 200) << "no marker without the option";
    EXPECT_EQ(OneWayPointScene::inkBetween(*plain, 158, 190, scene.y), 0);
}

// A way point by the right edge, where its name would be cut: the name is
// drawn whole on the left of its marker.
TEST(WayPointLayer, ANameByTheRightEdgeIsDrawnLeftOfItsMarker)
{
    OneWayPointScene scene(10.2, 21.0, "Eastern hut");
    const int x = static_cast<int>(scene.x);
    ASSERT_GT(x, kW - 60) << "too far from the edge for the case";
    ASSERT_LT(x, kW - 8);
    const auto canvas = scene.draw(true);
    EXPECT_EQ(OneWayPointScene::inkBetween(*canvas, x + 6, kW, scene.y), 0) << "nothing right of the marker";
    EXPECT_GT(OneWayPointScene::inkBetween(*canvas, x - 90, x - 6, scene.y), 30) << "the name left of it";
}

// A name holding a line break or a tab is drawn as with spaces in their
// places, not with the font's box for a missing glyph.
TEST(WayPointLayer, ControlCharactersInANameAreDrawnAsSpaces)
{
    const auto drawn = [](const std::string& name) { return OneWayPointScene(10.2, 20.5, name).draw(true); };
    const auto withControls = drawn("Up\nthe\thill");
    const auto withSpaces = drawn("Up the hill");
    int differing = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgb8 a = withControls->pixel(x, y), b = withSpaces->pixel(x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_EQ(differing, 0);
}

} // namespace
