// The geometry pass: class colours where the geometry lies, the drawing
// order, the zoom thresholds, ways far outside the image left out, and the
// pixel detail of the map's pictures against the full one, and the rows a
// picture notes as drawn.
#include "MapCache.h"
#include "MapDrawnRows.h"
#include "MapGeometry.h"
#include "cairo_pixels.h"
#include "map_fixtures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <utility>
#include <vector>

namespace {

const Rgb kBackground{0.96, 0.97, 0.98};

Rgb rgbOf(const OsmRgba& c)
{
    return {c.r, c.g, c.b};
}

// Renders `ways` through the cache onto a canvas painted with the background.
void renderThroughCache(TestCanvas& canvas, const std::vector<OsmWay>& ways, const MapView& view,
                        const MapDetail& detail = kPixelMapDetail)
{
    canvas.fill(kBackground);
    MapCache cache;
    MapCacheKey key;
    key.view.mWidth = view.width;
    key.view.mHeight = view.height;
    key.view.mZoom = view.zoom;
    key.revision = 0;
    cache.draw(canvas.cr(), key, [&](cairo_t* cr) { drawMapGeometry(cr, ways, view, detail); });
}

std::vector<OsmWay> roadWaterBuilding()
{
    return {
        mapWay(OsmFeature::LocalRoad, {{20.5, 10}, {20.5, 150}}),
        mapArea(OsmFeature::WaterArea, 10, 40, 70, 90),
        mapArea(OsmFeature::Building, 100, 40, 150, 90),
    };
}

} // namespace

TEST(MapGeometry, EachClassColourWhereItsGeometryLies)
{
    TestCanvas canvas(160, 120);
    renderThroughCache(canvas, roadWaterBuilding(), identityView(160, 120, 1.5));

    const OsmLineStyle road = osmLineStyle(OsmFeature::LocalRoad);
    EXPECT_PRED2(near, canvas.at(80, 20), over(rgbOf(road.colour), kOsmLineAlpha, kBackground))
        << canvas.at(80, 20);
    const OsmRgba water = osmAreaFill(OsmFeature::WaterArea);
    EXPECT_PRED2(near, canvas.at(40, 65), over(rgbOf(water), water.a, kBackground))
        << canvas.at(40, 65);
    const OsmRgba building = osmAreaFill(OsmFeature::Building);
    EXPECT_PRED2(near, canvas.at(125, 65), over(rgbOf(building), building.a, kBackground))
        << canvas.at(125, 65);
    // Between the features the canvas shows through untouched.
    EXPECT_PRED2(near, canvas.at(85, 65), kBackground);
    EXPECT_PRED2(near, canvas.at(80, 105), kBackground);
}

TEST(MapGeometry, AreaOutlineAndRoadOverWater)
{
    TestCanvas canvas(160, 120);
    std::vector<OsmWay> ways = {
        mapWay(OsmFeature::LocalRoad, {{65.5, 0}, {65.5, 160}}),
        mapArea(OsmFeature::WaterArea, 10.5, 40.5, 70.5, 90.5),
    };
    renderThroughCache(canvas, ways, identityView(160, 120, 1.0));
    // The road comes first in the file but roads are drawn after water.
    const Rgb waterUnder = over(rgbOf(osmAreaFill(OsmFeature::WaterArea)), 0.82, kBackground);
    const Rgb roadOverWater =
        over(rgbOf(osmLineStyle(OsmFeature::LocalRoad).colour), kOsmLineAlpha, waterUnder);
    EXPECT_PRED2(near, canvas.at(40, 65), roadOverWater) << canvas.at(40, 65);
    // The water's outline runs along its edge, over its fill.
    EXPECT_FALSE(near(canvas.at(10, 50), waterUnder)) << canvas.at(10, 50);
    EXPECT_FALSE(near(canvas.at(10, 50), kBackground)) << canvas.at(10, 50);
}

TEST(MapGeometry, DrawingOrderByLayerKeyThenClassThenFile)
{
    std::vector<OsmWay> ways(10);
    const OsmFeature features[10] = {
        OsmFeature::LocalRoad, OsmFeature::Forest,    OsmFeature::LocalRoad, OsmFeature::LocalRoad,
        OsmFeature::WaterArea, OsmFeature::Building,  OsmFeature::Waterway,  OsmFeature::Railway,
        OsmFeature::Forest,    OsmFeature::Motorway,
    };
    for (int i = 0; i < 10; ++i)
        ways[i].feature = features[i];
    ways[2].layer = 1, ways[2].tunnel = true;  // key 2
    ways[3].bridge = true;                     // key 1
    ways[6].layer = 10, ways[6].tunnel = true; // key 29
    ways[7].layer = 9, ways[7].bridge = true;  // key 28
    ways[9].tunnel = true;                     // key -1
    ways[9].bridge = true;                     // a tunnel wins over a bridge

    std::vector<int> order;
    for (const OsmWay* way : mapDrawingOrder(ways))
        order.push_back(int(way - ways.data()));
    EXPECT_EQ(order, (std::vector<int>{9, 1, 8, 4, 5, 0, 3, 2, 7, 6}));
}

TEST(MapGeometry, ZoomThresholdsAndOpenAreas)
{
    struct Case
    {
        OsmFeature feature;
        double zoom;
        bool drawn;
    };
    const Case cases[] = {
        {OsmFeature::Motorway, 0.05, true},     {OsmFeature::Motorway, 0.049, false},
        {OsmFeature::LocalRoad, 0.3, false},    {OsmFeature::LocalRoad, 0.35, true},
        {OsmFeature::Grass, 0.3, false},        {OsmFeature::Path, 0.3, false},
        {OsmFeature::Path, 0.5, true},          {OsmFeature::ServiceRoad, 0.3, false},
        {OsmFeature::Parking, 0.3, false},      {OsmFeature::Parking, 0.75, true},
        {OsmFeature::Building, 0.3, false},     {OsmFeature::Building, 1.25, true},
        {OsmFeature::SecondaryRoad, 0.3, true}, {OsmFeature::Forest, 0.3, true},
        {OsmFeature::None, 1.25, false},
    };
    for (const Case& c : cases) {
        const OsmWay way = isOsmAreaFeature(c.feature) ? mapArea(c.feature, 0, 0, 10, 10)
                                                       : mapWay(c.feature, {{0, 0}, {10, 10}});
        EXPECT_EQ(isMapWayDrawn(way, c.zoom), c.drawn)
            << osmFeatureName(c.feature) << " at " << c.zoom;
    }
    EXPECT_FALSE(isMapWayDrawn(mapWay(OsmFeature::Forest, {{0, 0}, {0, 10}, {10, 10}}), 1));
    EXPECT_FALSE(isMapWayDrawn(mapWay(OsmFeature::Motorway, {{0, 0}}), 1));

    // By pixels: at 0.3 the building is left out and the water stays.
    TestCanvas canvas(160, 120);
    renderThroughCache(canvas, roadWaterBuilding(), identityView(160, 120, 0.3));
    EXPECT_PRED2(near, canvas.at(125, 65), kBackground);
    EXPECT_PRED2(near, canvas.at(80, 20), kBackground);
    EXPECT_FALSE(near(canvas.at(40, 65), kBackground));
}

TEST(MapGeometry, ClosedBoundaryIsAClosedDashedLine)
{
    TestCanvas canvas(160, 120);
    renderThroughCache(canvas, {mapArea(OsmFeature::Boundary, 20.5, 20.5, 140.5, 100.5)},
                       identityView(160, 120, 1.0));
    EXPECT_PRED2(near, canvas.at(80, 60), kBackground);  // a line: not filled
    int inked = 0, gaps = 0;
    for (int x = 30; x < 130; ++x)
        (near(canvas.at(x, 100), kBackground) ? gaps : inked) += 1;
    EXPECT_GT(inked, 20);
    EXPECT_GT(gaps, 5);  // dashed: 5 on, 4 off, round caps narrow the gaps
    // The closing edge from the last corner back to the first is drawn too.
    int closingInk = 0;
    for (int y = 25; y < 95; ++y)
        closingInk += !near(canvas.at(20, y), kBackground);
    EXPECT_GT(closingInk, 20);
}

TEST(MapGeometry, WaysFarOutsideTheImageAreLeftOut)
{
    // A one-point track makes the scale enormous: ways land far off the image.
    const double scale = 4.6e14;
    MapView view = identityView(200, 150, 1.0);
    view.project = [scale](double latitude, double longitude, double& x, double& y) {
        x = 100 + (longitude - 9.5) * scale;
        y = 75 - (latitude - 47.1) * scale;
    };
    std::vector<OsmWay> ways;
    for (int i = 1; i < 40; ++i) {
        const double d = i * 1e-4;
        ways.push_back(
            mapWay(OsmFeature::Motorway, {{47.1 + d, 9.5 - d}, {47.1 - d, 9.5 + 2 * d}}));
        ways.push_back(
            mapArea(OsmFeature::WaterArea, 9.5 + d, 47.1 + d, 9.5 + 3 * d, 47.1 + 2 * d));
    }
    // One road through the centre still shows.
    ways.push_back(mapWay(OsmFeature::Motorway, {{47.1, 9.5 - 1e-13}, {47.1, 9.5 + 1e-13}}));

    MapCache cache;
    MapCacheKey key;
    key.view.mWidth = view.width;
    key.view.mHeight = view.height;
    key.revision = 0;
    TestCanvas canvas(200, 150);
    canvas.fill(kBackground);
    cache.draw(canvas.cr(), key, [&](cairo_t* cr) { drawMapGeometry(cr, ways, view); });
    EXPECT_EQ(cairo_surface_status(cache.surface()), CAIRO_STATUS_SUCCESS);
    EXPECT_FALSE(near(canvas.at(100, 75), kBackground));
    EXPECT_FALSE(canvas.anyOtherThan(kBackground, 0, 0, 200, 60));
    EXPECT_FALSE(canvas.anyOtherThan(kBackground, 0, 90, 200, 150));
}

TEST(MapGeometry, CrowdedNodesOfASolidLineStillReachItsEnds)
{
    // Hundreds of nodes a hundredth of a pixel apart, then a bend: the line
    // keeps its course through the bend and ends at its last node.
    OsmWay road = mapWay(OsmFeature::Motorway, {{30.5, 20}});
    for (int i = 1; i <= 300; ++i)
        road.points.push_back({30.5, 20 + i * 0.01});
    road.points.push_back({30.5, 80});
    road.points.push_back({100, 80.5});
    TestCanvas canvas(160, 120);
    renderThroughCache(canvas, {road}, identityView(160, 120, 1.0));
    const Rgb line =
        over(rgbOf(osmLineStyle(OsmFeature::Motorway).colour), kOsmLineAlpha, kBackground);
    EXPECT_PRED2(near, canvas.at(21, 30), line);
    EXPECT_PRED2(near, canvas.at(50, 30), line);
    EXPECT_PRED2(near, canvas.at(80, 60), line);
    EXPECT_PRED2(near, canvas.at(80, 98), line);
    EXPECT_PRED2(near, canvas.at(80, 104), kBackground);
    EXPECT_PRED2(near, canvas.at(60, 60), kBackground);
}

TEST(MapGeometry, PixelDetailDrawsEveryTinyAreaAsADotAndKeepsTheShapesThatShow)
{
    // A forest whose edges carry nodes a hundredth of a pixel apart, a town
    // of buildings less than a pixel across, a path and a road over them.
    OsmWay forest = mapWay(OsmFeature::Forest, {{10.5, 10.5}});
    for (int i = 1; i <= 400; ++i)
        forest.points.push_back({10.5, 10.5 + i * 0.1});
    forest.points.push_back({90.5, 50.5});
    forest.points.push_back({90.5, 10.5});
    forest.points.push_back({10.5, 10.5});
    forest.area = true;
    std::vector<OsmWay> ways{forest};
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column) {
            const double x = 100.2 + column * 4, y = 20.2 + row * 4;
            ways.push_back(mapArea(OsmFeature::Building, x, y, x + 0.6, y + 0.5));
        }
    ways.push_back(mapWay(OsmFeature::Path, {{60.5, 5}, {62.5, 80}, {65.5, 150}}));
    ways.push_back(mapWay(OsmFeature::LocalRoad, {{100.5, 5}, {101.5, 150}}));

    TestCanvas full(160, 120), pixel(160, 120);
    renderThroughCache(full, ways, identityView(160, 120, 1.5), kFullMapDetail);
    renderThroughCache(pixel, ways, identityView(160, 120, 1.5), kPixelMapDetail);
    // Every building shows where it lies, the forest reaches all its corners.
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column)
            EXPECT_FALSE(near(pixel.at(100 + column * 4, 20 + row * 4), kBackground)) << row << ", " << column;
    const Rgb forestFill = over(rgbOf(osmAreaFill(OsmFeature::Forest)), osmAreaFill(OsmFeature::Forest).a, kBackground);
    for (const auto& [x, y] : {std::pair{13, 13}, std::pair{47, 13}, std::pair{13, 87}})
        EXPECT_PRED2(near, pixel.at(x, y), forestFill) << x << ", " << y;
    // And the whole picture lies close to the full drawing.
    double sum = 0;
    int apart = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            const Rgb a = full.at(x, y), b = pixel.at(x, y);
            for (const double d : {a.r - b.r, a.g - b.g, a.b - b.b}) {
                sum += std::fabs(d) * 255;
                apart += std::fabs(d) * 255 > 16;
            }
        }
    EXPECT_LT(sum / (3 * 160 * 120), 1.0);
    EXPECT_LT(apart, 3 * 160 * 120 / 50);
}

TEST(MapGeometry, AStopSetBeforehandLeavesEveryWayOut)
{
    const std::vector<OsmWay> ways = roadWaterBuilding();
    const MapView view = identityView(160, 120, 1.5);
    TestCanvas canvas(160, 120);
    canvas.fill(kBackground);
    const std::atomic<bool> stop{true};
    drawMapGeometry(canvas.cr(), ways, view, kPixelMapDetail, &stop);
    EXPECT_PRED2(near, canvas.at(80, 20), kBackground) << canvas.at(80, 20);
    EXPECT_PRED2(near, canvas.at(40, 65), kBackground) << canvas.at(40, 65);
}

// A picture notes the rows it drew in band by band; drawn into again, its
// image is cleared only there, so whatever a way drew must lie within them:
// long lines across many bands, a fill between its edges, and the closing
// edge of an area whose first node is not its last.
TEST(MapGeometry, APictureDrawnIntoAgainIsClearedOfAllItDrew)
{
    std::vector<OsmWay> ways;
    // Two knots of nodes, the edge between them from the 32nd node to the 33rd.
    OsmWay knots = mapWay(OsmFeature::LocalRoad, {{-100, -140}});
    for (int i = 1; i < 64; ++i)
        knots.points.push_back({i < 32 ? -100 + (i % 2) * 3.0 : 220 - (i % 2) * 3.0, -140 + (i % 3) * 0.5});
    ways.push_back(knots);
    OsmWay round = mapWay(OsmFeature::Forest, {{60, 170}});
    for (int i = 1; i < 120; ++i)
        round.points.push_back({60 + 90 * std::sin(i * M_PI / 60), 80 + 90 * std::cos(i * M_PI / 60)});
    round.points.push_back(round.points.front());
    round.area = true;
    ways.push_back(round);
    OsmWay arc = mapWay(OsmFeature::Grass, {{-90, 300}});
    for (int i = 1; i <= 600; ++i)
        arc.points.push_back({60 - 150 * std::cos(i * M_PI / 600), 300 - 260 * std::sin(i * M_PI / 600)});
    arc.area = true; // its first node left out of the file: the fill closes it along x = 300
    ways.push_back(arc);

    const MapView view = identityView(160, 120, 1.5);
    MapCacheKey key;
    key.view.mWidth = view.width;
    key.view.mHeight = view.height;
    key.view.mZoom = view.zoom;
    key.revision = 0;
    MapDrawnRows rows(mapCacheRegion(view));
    cairo_surface_t* image =
        MapCache::render(key, [&](cairo_t* cr) { drawMapGeometry(cr, ways, view, kPixelMapDetail, nullptr, nullptr, &rows); });
    MapCache::noteDrawn(image, key, rows);
    double alpha = 0;
    TestCanvas::colourOf(image, 160 + 280, 120 + 60, &alpha);
    EXPECT_GT(alpha, 0.0) << "the arc's fill reaches its closing edge";
    TestCanvas::colourOf(image, 160 - 140, 120 + 60, &alpha);
    EXPECT_GT(alpha, 0.0) << "the edge between the knots is drawn";

    image = MapCache::render(key, [](cairo_t*) {}, image);
    cairo_surface_flush(image);
    int left = 0;
    for (int y = 0; y < 3 * view.height; ++y)
        for (int x = 0; x < 3 * view.width; ++x) {
            TestCanvas::colourOf(image, x, y, &alpha);
            left += alpha > 0;
        }
    EXPECT_EQ(left, 0);
    cairo_surface_destroy(image);
}
