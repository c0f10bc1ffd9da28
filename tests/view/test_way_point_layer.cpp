// The named way points over the view: which entries of a document are way
// points, where their names go (a fixed ten-pixel text measure), which one a
// click hits, and their markers and names drawn with the track scene.
#include "WayPointLayer.h"

#include "Gpx.h"
#include "GpxAnalyzer.h"
#include "TrackCanvas.h"
#include "ViewProjection.h"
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
    std::vector<double> textX;     // of each placed name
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
    }
}

// The marker's radius 4.5 and a gap of 4: a name starts 8.5 pixels right of
// its point, or ends 8.5 pixels left of it; above and below it is centred.
INSTANTIATE_TEST_SUITE_P(
    Table, WayPointNamePlacement,
    ::testing::Values(
        PlacementCase{"alone: right of the marker", {100, 100}, {"Hut"}, {0}, {108.5}},
        PlacementCase{
            "a marker on the right: left of it", {100, 100, 140, 100}, {"Hut", "Well"}, {0, 1}, {61.5, 148.5}},
        PlacementCase{"right and left taken: above",
                      {100, 100, 140, 100, 60, 100},
                      {"Hut", "Well", "Pass"},
                      {0, 1, 2},
                      {85, 148.5, 11.5}},
        PlacementCase{"one spot: right, left, then no room",
                      {100, 100, 100, 100, 100, 100},
                      {"A", "B", "C"},
                      {0, 1},
                      {108.5, 81.5}},
        PlacementCase{"outside the canvas: no name", {-5, 100, 100, 250}, {"West", "South"}, {}, {}},
        PlacementCase{"no name, nothing to place", {100, 100}, {""}, {}, {}}));

TEST(WayPointNamePlacement, NamesNeverOverlapNamesOrMarkersAndStayBesideTheirPoint)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> x(0, kW), y(0, kH);
    std::vector<double> xy;
    std::vector<std::string> names;
    for (int i = 0; i < 400; ++i) {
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

Rgb8 pixel(cairo_surface_t* surface, int x, int y)
{
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return testsupport::rgb8OfArgb(reinterpret_cast<const uint32_t*>(row)[x]);
}

TEST(WayPointLayer, MarkersAndNamesAreDrawnWithTheWaypointsOption)
{
    // A horizontal track through the middle; the way point at its middle, a
    // little north, lands at the canvas centre's x.
    const auto track = makeTrack({{10.0, 20.0, 0}, {10.0, 21.0, 0}});
    const auto hut = makeTrack({{10.2, 20.5, 0}}, "WP: Hut");
    hut->getWayPoint(0)->setName("Hut");
    const std::vector<const WayPoint*> points{hut->getWayPoint(0)};
    TrackScene scene;
    scene.track = track.get();
    scene.box = trackBox(*track);
    scene.view.mWidth = kW;
    scene.view.mHeight = kH;
    scene.wayPoints = &points;
    double x = 0, y = 0;
    ViewProjection(scene.view, scene.box, 0).project(10.2, 20.5, 0, x, y, true);
    ASSERT_NEAR(x, 150, 1e-9);
    const auto drawn = [&](bool option) {
        scene.showWaypoints = option;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kW, kH);
        cairo_t* cr = cairo_create(surface);
        drawTrackScene(cr, scene, kExactDrawing);
        cairo_destroy(cr);
        const Rgb8 marker = pixel(surface, 150, static_cast<int>(y));
        // Name ink: dark pixels right of the marker, where the grid is light.
        int ink = 0;
        for (int px = 158; px < 190; ++px)
            for (int py = static_cast<int>(y) - 8; py < static_cast<int>(y) + 8; ++py) {
                const Rgb8 p = pixel(surface, px, py);
                ink += p.r + p.g + p.b < 3 * 120;
            }
        cairo_surface_destroy(surface);
        return std::make_pair(marker, ink);
    };
    const auto [marker, ink] = drawn(true);
    EXPECT_NEAR(marker.r, 140, 2);
    EXPECT_NEAR(marker.g, 31, 2);
    EXPECT_NEAR(marker.b, 148, 2);
    EXPECT_GT(ink, 10) << "the name beside the marker";
    const auto [plain, none] = drawn(false);
    EXPECT_GT(plain.g, 200) << "no marker without the option";
    EXPECT_EQ(none, 0);
}

} // namespace
