// The map's own scan converter for its lines against cairo's stroke: the
// coverage of lines at several angles and widths, translucent parts of one
// stroke that overlap, the pieces of a dashed line, the clip at the image's
// edge and far beyond it, and cairo kept where the context is no plain
// translation onto an ARGB32 image.
#include "MapGeometry.h"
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
