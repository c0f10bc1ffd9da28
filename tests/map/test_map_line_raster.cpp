// The map's own scan converter for its lines against cairo's stroke: the
// coverage of lines at several angles and widths, translucent parts of one
// stroke that overlap, the nodes a nearly straight line leaves out, the
// pieces of a dashed line, the clip at the image's edge and far beyond it,
// and cairo kept where the context is no plain translation onto an ARGB32
// image.
#include "MapGeometry.h"
#include "MapLineCoverage.h"
#include "MapLineRaster.h"
#include "MapPolylines.h"
#include "cairo_pixels.h"
#include "map_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<MapCanvasPoint>;

const OsmRgba kRoad{0.85, 0.35, 0.10, 1.0};
const Rgb kPaper{0.96, 0.97, 0.98};

MapPolylines polylinesOf(const std::vector<Points>& lines, bool closed = false)
{
    MapPolylines polylines;
    for (const Points& line : lines)
        addMapPolyline(line, closed, 0.0, polylines);
    return polylines;
}

void strokeWithCairo(cairo_t* cr, const MapPolylines& polylines, double alpha, double width)
{
    cairo_save(cr);
    cairo_new_path(cr);
    for (const MapPolylines::Line& line : polylines.lines) {
        cairo_move_to(cr, polylines.points[line.begin].x, polylines.points[line.begin].y);
        for (size_t i = line.begin + 1; i < line.end; ++i)
            cairo_line_to(cr, polylines.points[i].x, polylines.points[i].y);
        if (line.closed)
            cairo_close_path(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width);
    cairo_set_source_rgba(cr, kRoad.r, kRoad.g, kRoad.b, alpha);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void strokeWithRaster(cairo_t* cr, const MapPolylines& polylines, double alpha, double width)
{
    MapLineRaster raster(cr);
    ASSERT_TRUE(raster.isUsable());
    raster.stroke(polylines, kRoad, alpha, width);
}

// The blending the scan converters share, reached from outside.
struct Blending : MapRasterTarget
{
    using MapRasterTarget::blend;
    using MapRasterTarget::blendFour;
    using MapRasterTarget::shareOf;
    using MapRasterTarget::Source;
    using MapRasterTarget::sourceOf;
};

// Whether the pixel is inked: it differs from the paper by more than a shade.
bool inked(const TestCanvas& canvas, int x, int y)
{
    return !near(canvas.at(x, y), kPaper);
}

} // namespace

TEST(MapLineRaster, CoverageFollowsCairosStroke)
{
    struct Case
    {
        const char* name;
        std::vector<Points> lines;
        bool closed;
        double alpha, width;
    };
    // A line a hundred pixels long crowded with nodes about a pixel apart,
    // bending a little at each: a map's roads at a small zoom.
    Points crowded;
    for (int i = 0; i <= 90; ++i)
        crowded.push_back({5 + i * 1.1, 30 + 8 * std::sin(i * 0.15)});
    const Case cases[] = {
        {"horizontal on a pixel row", {{{6, 10.5}, {90, 10.5}}}, false, 1.0, 1.0},
        {"horizontal between rows", {{{6, 20.3}, {90, 20.3}}}, false, 0.82, 1.6},
        {"diagonal at 30 degrees", {{{8, 8}, {90, 55.3}}}, false, 0.82, 1.2},
        {"diagonal at 45 degrees, wide", {{{10.2, 5.7}, {60.2, 55.7}}}, false, 0.72, 3.5},
        {"thinner than a pixel", {{{4, 50}, {95, 12}}}, false, 1.0, 0.6},
        {"sharp bends", {{{10, 50}, {50, 10}, {55, 50}, {90, 12}}}, false, 0.82, 2.4},
        {"crowded nodes", {crowded}, false, 0.82, 1.5},
        {"closed square", {{{20.5, 15}, {70, 15}, {70, 45.5}, {20.5, 45.5}}}, true, 0.48, 2.0},
        {"a dot", {{{50.3, 30.6}, {50.3, 30.6}}}, false, 1.0, 4.0},
    };
    for (const Case& c : cases) {
        const MapPolylines polylines = polylinesOf(c.lines, c.closed);
        TestCanvas byCairo(100, 60), byRaster(100, 60);
        byCairo.fill(kPaper);
        byRaster.fill(kPaper);
        strokeWithCairo(byCairo.cr(), polylines, c.alpha, c.width);
        strokeWithRaster(byRaster.cr(), polylines, c.alpha, c.width);
        const CanvasApart d = canvasApart(byCairo, byRaster);
        // Cairo samples its coverage, the scan converter takes it across the
        // line: shades along the edges differ a little, no more.
        EXPECT_LE(d.largest, 40) << c.name;
        EXPECT_LT(d.mean, 0.25) << c.name;
    }
}

TEST(MapLineRaster, EdgesOfLinesInAnyDirectionTakeThePixelsArea)
{
    // Long straight lines, no caps in view: along the edges each pixel takes
    // the share of its square within the line, as cairo's scan conversion
    // measures it, whatever the direction. Cairo samples a pixel's area in
    // fifteen rows, finely across them: lines nearer the vertical show the
    // area best.
    for (const double degrees : {0.0, 10.0, 22.0, 30.0, 45.0, 58.0, 71.0, 90.0})
        for (const double width : {0.8, 1.3, 2.2, 3.6}) {
            const double angle = degrees * M_PI / 180, dx = std::cos(angle) * 200, dy = std::sin(angle) * 200;
            const MapPolylines polylines = polylinesOf({{{50.3 - dx, 30.2 - dy}, {50.3 + dx, 30.2 + dy}}});
            TestCanvas byCairo(100, 60), byRaster(100, 60);
            byCairo.fill(kPaper);
            byRaster.fill(kPaper);
            strokeWithCairo(byCairo.cr(), polylines, 1.0, width);
            strokeWithRaster(byRaster.cr(), polylines, 1.0, width);
            const CanvasApart d = canvasApart(byCairo, byRaster);
            EXPECT_LE(d.largest, degrees >= 45 ? 6 : 16) << degrees << " degrees, " << width << " wide";
            EXPECT_LT(d.mean, degrees > 0 ? 0.145 : 0.18) << degrees << " degrees, " << width << " wide";
        }
}

TEST(MapLineRaster, NearlyStraightRunsOfNodesBecomeOneChord)
{
    struct Case
    {
        const char* name;
        Points points;
        double tolerance;
        Points kept;
    };
    const Points wobbly = {{0, 0}, {1, 0.04}, {2, -0.04}, {3, 0.05}, {4, 0}};
    const Case cases[] = {
        {"a wobble within the tolerance", wobbly, 0.1, {{0, 0}, {4, 0}}},
        {"no tolerance", wobbly, 0.0, wobbly},
        {"a bow deeper than the tolerance", {{0, 0}, {1, 0.09}, {2, 0.12}, {3, 0.09}, {4, 0}}, 0.1,
         {{0, 0}, {3, 0.09}, {4, 0}}},
        {"a corner", {{0, 0}, {3, 0}, {3, 3}}, 0.1, {{0, 0}, {3, 0}, {3, 3}}},
        {"going back along itself", {{0, 0}, {5, 0}, {2, 0}}, 0.1, {{0, 0}, {5, 0}, {2, 0}}},
    };
    for (const Case& c : cases) {
        MapPolylines polylines;
        addMapPolyline(c.points, false, 0.0, polylines, c.tolerance);
        ASSERT_EQ(polylines.lines.size(), 1u) << c.name;
        ASSERT_EQ(polylines.points.size(), c.kept.size()) << c.name;
        for (size_t i = 0; i < c.kept.size(); ++i) {
            EXPECT_EQ(polylines.points[i].x, c.kept[i].x) << c.name << ", point " << i;
            EXPECT_EQ(polylines.points[i].y, c.kept[i].y) << c.name << ", point " << i;
        }
    }

    // A road crowded with nodes that meanders a little: far fewer nodes stay,
    // every node left out lies within the tolerance of the line drawn, and
    // the drawing differs from the exact one by a few shades along its edges.
    Points road;
    for (int i = 0; i <= 120; ++i)
        road.push_back({5 + i * 0.75, 30 + 6 * std::sin(i * 0.03) + 0.04 * std::sin(i * 1.7)});
    MapPolylines thinned, exact;
    addMapPolyline(road, false, 0.0, thinned, 0.15);
    addMapPolyline(road, false, 0.0, exact);
    EXPECT_LT(thinned.points.size() * 4, road.size());
    for (const MapCanvasPoint& p : road) {
        double nearest = HUGE_VAL;
        for (size_t i = 0; i + 1 < thinned.points.size(); ++i) {
            const MapCanvasPoint a = thinned.points[i], b = thinned.points[i + 1];
            const double t = std::clamp(((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) /
                                            ((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y)),
                                        0.0, 1.0);
            nearest = std::min(nearest, std::hypot(p.x - a.x - t * (b.x - a.x), p.y - a.y - t * (b.y - a.y)));
        }
        EXPECT_LE(nearest, 0.15) << p.x << ", " << p.y;
    }
    TestCanvas byThinned(100, 60), byExact(100, 60);
    byThinned.fill(kPaper);
    byExact.fill(kPaper);
    strokeWithRaster(byThinned.cr(), thinned, 0.82, 1.5);
    strokeWithRaster(byExact.cr(), exact, 0.82, 1.5);
    const CanvasApart d = canvasApart(byThinned, byExact);
    EXPECT_LE(d.largest, 40);
    EXPECT_LT(d.mean, 0.25);
}

TEST(MapLineRaster, TranslucentPartsOfOneStrokeDoNotDarkenWhereTheyOverlap)
{
    struct Case
    {
        const char* name;
        std::vector<Points> lines;
        int crossX, crossY, singleX, singleY;
    };
    const Case cases[] = {
        {"a line crossing itself", {{{10, 20.5}, {50, 20.5}, {50, 8}, {30.5, 8}, {30.5, 45}}}, 30, 20, 42, 20},
        {"a line going back over itself", {{{10, 20.5}, {70, 20.5}, {40, 20.5}}}, 55, 20, 20, 20},
        {"two lines of one stroke", {{{10, 30.5}, {90, 30.5}}, {{60.5, 5}, {60.5, 55}}}, 60, 30, 20, 30},
        {"nodes closer than a pixel", {{{10, 40.5}, {10.3, 40.5}, {10.6, 40.5}, {30, 40.5}}}, 10, 40, 25, 40},
    };
    for (const Case& c : cases) {
        TestCanvas byRaster(100, 60), byCairo(100, 60);
        byRaster.fill(kPaper);
        byCairo.fill(kPaper);
        const MapPolylines polylines = polylinesOf(c.lines);
        strokeWithRaster(byRaster.cr(), polylines, 0.5, 3.0);
        strokeWithCairo(byCairo.cr(), polylines, 0.5, 3.0);
        const Rgb once = over({kRoad.r, kRoad.g, kRoad.b}, 0.5, kPaper);
        EXPECT_PRED2(near, byRaster.at(c.singleX, c.singleY), once) << c.name;
        EXPECT_PRED2(near, byRaster.at(c.crossX, c.crossY), once) << c.name << ": " << byRaster.at(c.crossX, c.crossY);
        EXPECT_PRED2(near, byRaster.at(c.crossX, c.crossY), byCairo.at(c.crossX, c.crossY)) << c.name;
    }
}

TEST(MapLineRaster, DashPiecesLieWhereThePatternPutsThem)
{
    struct Case
    {
        const char* name;
        Points points;
        bool closed;
        MapRegion region;
        std::vector<Points> pieces;
    };
    const MapRegion everywhere{-1e300, -1e300, 1e300, 1e300};
    const Case cases[] = {
        {"straight", {{0, 0}, {30, 0}}, false, everywhere, {{{0, 0}, {5, 0}}, {{9, 0}, {14, 0}}, {{18, 0}, {23, 0}}, {{27, 0}, {30, 0}}}},
        {"round a bend", {{0, 0}, {3, 0}, {3, 10}}, false, everywhere, {{{0, 0}, {3, 0}, {3, 2}}, {{3, 6}, {3, 10}}}},
        {"closed, through the closing edge", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, true, everywhere,
         {{{0, 0}, {4, 0}, {4, 1}}, {{3, 4}, {0, 4}, {0, 2}}}},
        {"cut to the region, phase kept", {{-1000000, 0}, {30, 0}}, false, {0, -10, 25, 10},
         {{{0, 0}, {4, 0}}, {{8, 0}, {13, 0}}, {{17, 0}, {22, 0}}}},
        {"far-off ends", {{-1e12, 0}, {1e12, 0}}, false, {0, -10, 25, 10},
         {{{0, 0}, {4, 0}}, {{8, 0}, {13, 0}}, {{17, 0}, {22, 0}}}},
        {"in and out of the region", {{-18, 0}, {20, 0}, {20, 100}, {2, 100}, {2, 0}}, false, {0, -10, 25, 10},
         {{{0, 0}, {5, 0}},
          {{9, 0}, {14, 0}},
          {{18, 0}, {20, 0}, {20, 3}},
          {{20, 7}, {20, 10}},
          {{2, 10}, {2, 8}},
          {{2, 4}, {2, 0}}}},
    };
    for (const Case& c : cases) {
        MapPolylines dashes;
        addMapDashes(c.points, c.closed, 5, 4, 0.0, c.region, dashes);
        ASSERT_EQ(dashes.lines.size(), c.pieces.size()) << c.name;
        for (size_t k = 0; k < c.pieces.size(); ++k) {
            const MapPolylines::Line& line = dashes.lines[k];
            EXPECT_FALSE(line.closed) << c.name;
            ASSERT_EQ(line.end - line.begin, c.pieces[k].size()) << c.name << ", piece " << k;
            for (size_t i = 0; i < c.pieces[k].size(); ++i) {
                EXPECT_NEAR(dashes.points[line.begin + i].x, c.pieces[k][i].x, 1e-6) << c.name << ", piece " << k;
                EXPECT_NEAR(dashes.points[line.begin + i].y, c.pieces[k][i].y, 1e-6) << c.name << ", piece " << k;
            }
        }
    }
}

TEST(MapLineRaster, StaysWithinTheImageAndItsClip)
{
    GuardedImage image(40, 30);
    const std::vector<Points> lines = {
        {{-5, -5}, {45, 35}},                     // corner to corner, ends off the image
        {{-1e15, 0.2}, {1e15, 0.2}},              // along the top edge, far off both ways
        {{39.8, -1e12}, {39.8, 1e12}},            // along the right edge
        {{1e15, 1e15}, {2e15, -3e15}},            // nowhere near
        {{20, 29.9}, {20, 29.9}},                 // a dot on the bottom edge
        {{-3, 10}, {-3, 20}},                     // just off the left edge: its edge shows
    };
    {
        MapLineRaster raster(image.cr());
        ASSERT_TRUE(raster.isUsable());
        raster.stroke(polylinesOf(lines), kRoad, 0.82, 8.0);
    }
    EXPECT_TRUE(image.guardsKept());
    // The lines reach every edge of the image.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{20, 0}, std::pair{39, 15}, std::pair{20, 29}, std::pair{0, 15}})
        EXPECT_NE(image.firstByte(x, y), GuardedImage::kGuardByte) << x << ", " << y;

    // A whole-pixel clip: what lies outside it stays as it was, the lines
    // reach its edges, and within it they match cairo's stroke.
    TestCanvas byRaster(60, 40), byCairo(60, 40);
    for (TestCanvas* canvas : {&byRaster, &byCairo}) {
        canvas->fill(kPaper);
        cairo_rectangle(canvas->cr(), 10, 8, 30, 20);
        cairo_clip(canvas->cr());
    }
    const MapPolylines across = polylinesOf({{{0, 0}, {60, 40}}, {{-1e13, 18.5}, {1e13, 18.5}}});
    strokeWithRaster(byRaster.cr(), across, 0.82, 3.0);
    strokeWithCairo(byCairo.cr(), across, 0.82, 3.0);
    EXPECT_FALSE(byRaster.anyOtherThan(kPaper, 0, 0, 60, 8));
    EXPECT_FALSE(byRaster.anyOtherThan(kPaper, 0, 28, 60, 40));
    EXPECT_FALSE(byRaster.anyOtherThan(kPaper, 0, 8, 10, 28));
    EXPECT_FALSE(byRaster.anyOtherThan(kPaper, 40, 8, 60, 28));
    EXPECT_TRUE(inked(byRaster, 10, 18));
    EXPECT_TRUE(inked(byRaster, 39, 18));
    EXPECT_TRUE(inked(byRaster, 20, 13));
    // Cairo's fixed-point numbers wrap far off: compare the diagonal alone.
    TestCanvas diagonal(60, 40), diagonalByCairo(60, 40);
    for (TestCanvas* canvas : {&diagonal, &diagonalByCairo}) {
        canvas->fill(kPaper);
        cairo_rectangle(canvas->cr(), 10, 8, 30, 20);
        cairo_clip(canvas->cr());
    }
    strokeWithRaster(diagonal.cr(), polylinesOf({{{0, 0}, {60, 40}}}), 0.82, 3.0);
    strokeWithCairo(diagonalByCairo.cr(), polylinesOf({{{0, 0}, {60, 40}}}), 0.82, 3.0);
    EXPECT_LT(canvasApart(diagonal, diagonalByCairo).mean, 0.25);
}

TEST(MapLineRaster, FarOffEndsDrawAsTheirPartInside)
{
    struct Case
    {
        const char* name;
        Points far, near;
    };
    const Case cases[] = {
        {"horizontal", {{-1e15, 20.3}, {1e15, 20.3}}, {{-10, 20.3}, {110, 20.3}}},
        {"diagonal", {{-1e12, -1e12 + 7}, {1e12, 1e12 + 7}}, {{-20, -13}, {120, 127}}},
        {"one end far off", {{30.5, 30.5}, {30.5 + 3e14, 30.5 - 1e14}}, {{30.5, 30.5}, {120.5, 0.5}}},
    };
    for (const Case& c : cases) {
        TestCanvas byFar(100, 60), byNear(100, 60);
        byFar.fill(kPaper);
        byNear.fill(kPaper);
        strokeWithRaster(byFar.cr(), polylinesOf({c.far}), 0.82, 2.5);
        strokeWithRaster(byNear.cr(), polylinesOf({c.near}), 0.82, 2.5);
        const CanvasApart d = canvasApart(byFar, byNear);
        EXPECT_LE(d.largest, 3) << c.name;
        const double y = c.near[0].y + (50.5 - c.near[0].x) * (c.near[1].y - c.near[0].y) / (c.near[1].x - c.near[0].x);
        EXPECT_TRUE(inked(byFar, 50, int(y))) << c.name;
    }
}

TEST(MapLineRaster, CairoStrokesWhereTheContextIsNoPlainTranslationOntoAnImage)
{
    struct Case
    {
        const char* name;
        bool usable;
        void (*prepare)(cairo_t*);
    };
    const Case cases[] = {
        {"untransformed", true, [](cairo_t*) {}},
        {"translated", true, [](cairo_t* cr) { cairo_translate(cr, 7, -3); }},
        {"clipped to whole pixels", true,
         [](cairo_t* cr) {
             cairo_rectangle(cr, 5, 5, 50, 40);
             cairo_clip(cr);
         }},
        {"scaled", false, [](cairo_t* cr) { cairo_scale(cr, 2, 2); }},
        {"turned a quarter", false,
         [](cairo_t* cr) {
             cairo_translate(cr, 100, 0);
             cairo_rotate(cr, M_PI / 2);
         }},
        {"rotated", false, [](cairo_t* cr) { cairo_rotate(cr, 0.3); }},
        {"translated by a fraction", true, [](cairo_t* cr) { cairo_translate(cr, 0.5, 0.25); }},
        {"clipped within pixels", false,
         [](cairo_t* cr) {
             cairo_rectangle(cr, 5.5, 5, 50, 40);
             cairo_clip(cr);
         }},
        {"clipped to two rectangles", false,
         [](cairo_t* cr) {
             cairo_rectangle(cr, 5, 5, 20, 20);
             cairo_rectangle(cr, 40, 30, 20, 20);
             cairo_clip(cr);
         }},
        {"another operator", false, [](cairo_t* cr) { cairo_set_operator(cr, CAIRO_OPERATOR_ADD); }},
    };
    // A motorway with a bend, a tunnel's dashed road, a bridge's casing, a
    // lake's outline, a boundary's dashed one and a building drawn as a dot.
    std::vector<OsmWay> ways = {
        mapArea(OsmFeature::WaterArea, 55.2, 8.3, 90.6, 40.1),
        mapArea(OsmFeature::Forest, 5.5, 35.5, 40.5, 55.5),
        mapArea(OsmFeature::Building, 20.2, 10.2, 20.8, 10.7),
        mapWay(OsmFeature::Motorway, {{10, 5}, {50, 70}, {20, 90}}),
        mapWay(OsmFeature::LocalRoad, {{0, 45.5}, {100, 45.5}}),
        mapWay(OsmFeature::SecondaryRoad, {{30.5, 0}, {30.5, 100}}),
    };
    ways[1].boundary = true;
    ways[4].tunnel = true;
    ways[5].bridge = true;
    const MapView view = identityView(100, 60, 1.5);
    const MapDetail cairoLines = {kPixelMapDetail.areaStep, kPixelMapDetail.dotBelow, kPixelMapDetail.fastEdges, false};
    for (const Case& c : cases) {
        TestCanvas probe(100, 60);
        c.prepare(probe.cr());
        EXPECT_EQ(MapLineRaster(probe.cr()).isUsable(), c.usable) << c.name;

        // Scanned where usable the lines lie close to cairo's finest
        // drawing; elsewhere the pixel detail strokes them with cairo.
        TestCanvas scanned(100, 60), stroked(100, 60), finest(100, 60);
        for (TestCanvas* canvas : {&scanned, &stroked, &finest}) {
            canvas->fill(kPaper);
            c.prepare(canvas->cr());
        }
        drawMapGeometry(scanned.cr(), ways, view, kPixelMapDetail);
        drawMapGeometry(stroked.cr(), ways, view, cairoLines);
        drawMapGeometry(finest.cr(), ways, view, kFullMapDetail);
        EXPECT_TRUE(scanned.anyOtherThan(kPaper, 0, 0, 100, 60)) << c.name;
        if (c.usable) {
            // The areas' fast edges differ a little; each line differs by a
            // few shades along its edges at most.
            const CanvasApart d = canvasApart(scanned, finest);
            EXPECT_LT(d.mean, 1.0) << c.name;
            EXPECT_LE(d.largest, 32) << c.name;
        } else {
            EXPECT_EQ(canvasApart(scanned, stroked).largest, 0) << c.name;
        }
    }

    // Other surfaces: a recording surface and an image of another format.
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_surface_t* alphaOnly = cairo_image_surface_create(CAIRO_FORMAT_A8, 100, 60);
    for (cairo_surface_t* surface : {recording, alphaOnly}) {
        cairo_t* cr = cairo_create(surface);
        EXPECT_FALSE(MapLineRaster(cr).isUsable());
        cairo_destroy(cr);
    }
    TestCanvas replayed(100, 60), stroked(100, 60);
    for (const auto& [canvas, detail] : {std::pair{&replayed, &kPixelMapDetail}, std::pair{&stroked, &cairoLines}}) {
        cairo_surface_t* recorded = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        cairo_t* cr = cairo_create(recorded);
        drawMapGeometry(cr, ways, view, *detail);
        cairo_destroy(cr);
        canvas->fill(kPaper);
        cairo_set_source_surface(canvas->cr(), recorded, 0, 0);
        cairo_paint(canvas->cr());
        cairo_surface_destroy(recorded);
    }
    EXPECT_EQ(canvasApart(replayed, stroked).largest, 0);
    EXPECT_TRUE(replayed.anyOtherThan(kPaper, 0, 0, 100, 60));
    cairo_surface_destroy(alphaOnly);
    cairo_surface_destroy(recording);
}

TEST(MapLineRaster, FourPixelsAtOnceTakeWhatEachTakesAlone)
{
    // The coverage of lines of several directions and widths, at distances
    // across their edges and far off.
    for (const double degrees : {0.0, 0.004, 7.0, 26.0, 45.0, 63.0, 90.0, 151.0})
        for (const double half : {0.3, 0.5, 0.75, 1.2, 4.0}) {
            const MapLineCoverage coverage(std::cos(degrees * M_PI / 180), std::sin(degrees * M_PI / 180), half);
            for (float d = 0; d < half + 1.5f; d += 0.0173f) {
                const float d2[4] = {d * d, (d + 0.005f) * (d + 0.005f), d * d * 0.5f, (d + 0.7f) * (d + 0.7f)};
#if defined(__SSE2__)
                const uint32_t four = uint32_t(_mm_cvtsi128_si32(
                    _mm_packus_epi16(_mm_packs_epi32(MapLineCoverage::Four(coverage).at(_mm_loadu_ps(d2)),
                                                     _mm_setzero_si128()),
                                     _mm_setzero_si128())));
                for (int i = 0; i < 4; ++i)
                    ASSERT_EQ((four >> (8 * i)) & 0xff, coverage.at(d2[i])) << degrees << " degrees, half " << half
                                                                             << ", distance^2 " << d2[i];
#endif
                for (const float e : d2)
                    ASSERT_LE(coverage.at(e), 255u) << degrees << " degrees, half " << half;
            }
        }

    // Blending four pixels in a row at their coverages, translucent and
    // opaque, over pixels opaque and not.
    const uint32_t pixels[] = {0xfff4f6f8u, 0x00000000u, 0x80402010u, 0xff0000ffu, 0x7f7f7f7fu, 0xffffffffu};
    for (const double alpha : {1.0, 0.82, 0.5, 0.003})
        for (const OsmRgba& colour : {kRoad, OsmRgba{1, 1, 1, 1}, OsmRgba{0, 0, 0, 1}}) {
            const Blending::Source source = Blending::sourceOf(colour);
            const uint32_t scale = uint32_t(std::lround(65536.0 * 256 / 255 * alpha));
            for (const uint32_t coverages : {0x00000000u, 0xff80017fu, 0x01020304u, 0xffffffffu, 0x00ff00c0u}) {
                unsigned char four[16], one[16];
                std::memcpy(four, pixels, 16);
                std::memcpy(one, pixels, 16);
                Blending::blendFour(source, coverages, scale, four);
                for (int i = 0; i < 4; ++i)
                    Blending::blend(source, Blending::shareOf((coverages >> (8 * i)) & 0xff, scale), one + 4 * i);
                EXPECT_EQ(std::memcmp(four, one, 16), 0) << alpha << ", " << std::hex << coverages;
            }
        }
}
