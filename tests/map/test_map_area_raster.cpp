// The map's own scan converter for its areas against cairo's fill of the same
// path: boxes, overlapping boxes, concave and self-intersecting shapes under
// the nonzero rule, rings of either direction, slivers, degenerate shapes,
// far-off coordinates, the clip, and the image's edges.
#include "MapAreaRaster.h"
#include "MapPolylines.h"
#include "cairo_pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<MapCanvasPoint>;

const OsmRgba kFill{0.20, 0.45, 0.75, 0.6};
const Rgb kPaper{0.96, 0.97, 0.98};

MapPolylines polygonsOf(const std::vector<Points>& rings)
{
    MapPolylines polygons;
    for (const Points& ring : rings)
        addMapPolyline(ring, true, 0.0, polygons);
    return polygons;
}

Points boxRing(const MapRegion& b)
{
    return {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
}

Points star(double cx, double cy, double radius)
{
    Points points;
    for (int i = 0; i < 5; ++i) {
        const double angle = -M_PI / 2 + i * 4 * M_PI / 5;
        points.push_back({cx + radius * std::cos(angle), cy + radius * std::sin(angle)});
    }
    return points;
}

// Cairo's fill of the rings (or of the boxes as its rectangles) with its
// default rule and antialiasing.
void fillWithCairo(cairo_t* cr, const std::vector<Points>& rings, const std::vector<MapRegion>& boxes)
{
    cairo_save(cr);
    cairo_new_path(cr);
    for (const MapRegion& b : boxes)
        cairo_rectangle(cr, b.left, b.top, b.right - b.left, b.bottom - b.top);
    for (const Points& ring : rings) {
        cairo_move_to(cr, ring[0].x, ring[0].y);
        for (size_t i = 1; i < ring.size(); ++i)
            cairo_line_to(cr, ring[i].x, ring[i].y);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, kFill.r, kFill.g, kFill.b, kFill.a);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The scan converter's fill of the rings, or of the boxes through its own
// way for boxes.
void fillWithRaster(cairo_t* cr, const std::vector<Points>& rings, const std::vector<MapRegion>& boxes)
{
    MapAreaRaster raster(cr);
    ASSERT_TRUE(raster.isUsable());
    if (boxes.empty())
        raster.fill(polygonsOf(rings), kFill, kFill.a);
    else
        raster.fillBoxes(boxes, kFill, kFill.a);
}

// Cairo measures coverage on 15 rows of samples a pixel, the scan converter
// on 4: a nearly level edge's pixels differ by up to an eighth of a pixel's
// coverage. A shape filled by another rule, a clip not kept or an overlap
// counted twice lies much farther off.
constexpr int kLargestApart = 20;
constexpr double kMeanApart = 0.3;

} // namespace

TEST(MapAreaRaster, FillsAsCairoFillsUnderTheNonzeroRule)
{
    struct Case
    {
        const char* name;
        std::vector<Points> rings;
        std::vector<MapRegion> boxes; // filled as boxes where given
    };
    // Buildings seen from afar: boxes less than a pixel across, side by side
    // and over each other along a row.
    std::vector<MapRegion> crowded;
    for (int i = 0; i < 40; ++i)
        crowded.push_back({10 + i * 0.45, 30.2 + 0.1 * (i % 3), 10.6 + i * 0.45, 30.9 + 0.1 * (i % 2)});
    const MapRegion a{10.3, 8.6, 50.8, 40.2}, b{30.5, 20.25, 80.7, 52.9};
    const Points outer{{10.2, 5.3}, {90.6, 5.3}, {90.6, 55.1}, {10.2, 55.1}};
    const Points inward{{30.4, 20.7}, {30.4, 40.2}, {70.9, 40.2}, {70.9, 20.7}};
    const Points alongside{{30.4, 20.7}, {70.9, 20.7}, {70.9, 40.2}, {30.4, 40.2}};
    const Case cases[] = {
        {"a box between pixels", {boxRing(a)}, {}},
        {"a box through its own way", {}, {a}},
        {"overlapping boxes", {boxRing(a), boxRing(b), boxRing(b)}, {}},
        {"overlapping boxes through their own way", {}, {a, b, b}},
        {"boxes less than a pixel across", {}, crowded},
        {"a concave shape", {{{10.5, 5.2}, {85.3, 8.7}, {60.1, 30.4}, {88.8, 54.6}, {12.2, 50.1}, {35.7, 28.3}}}, {}},
        {"a self-intersecting star", {star(50.3, 31.2, 27.6)}, {}},
        {"a hole as a ring the other way round", {outer, inward}, {}},
        {"an inner ring the same way round fills", {outer, alongside}, {}},
        {"a sliver thinner than a pixel", {{{5.5, 20.1}, {94.2, 24.3}, {94.2, 24.7}}}, {}},
        {"repeated points", {{{20.3, 10.6}, {20.3, 10.6}, {60.7, 10.6}, {60.7, 10.6}, {60.7, 45.2}, {20.3, 45.2}}}, {}},
        {"no area", {{{10.5, 10.5}, {80.2, 50.4}, {10.5, 10.5}}, {{5, 5}, {5, 5}, {5, 5}}}, {}},
    };
    for (const Case& c : cases) {
        TestCanvas byCairo(100, 60), byRaster(100, 60);
        byCairo.fill(kPaper);
        byRaster.fill(kPaper);
        fillWithCairo(byCairo.cr(), c.rings, c.boxes);
        fillWithRaster(byRaster.cr(), c.rings, c.boxes);
        const CanvasApart d = canvasApart(byCairo, byRaster);
        EXPECT_LE(d.largest, kLargestApart) << c.name;
        EXPECT_LT(d.mean, kMeanApart) << c.name;
    }
}

TEST(MapAreaRaster, FarOffCoordinatesFillAsTheirPartInside)
{
    struct Case
    {
        const char* name;
        Points far, near;
    };
    // Cairo's fixed-point numbers wrap far off: the near shape is its fill.
    const Case cases[] = {
        {"a half-plane below a row", {{-1e15, 20.3}, {1e15, 20.3}, {1e15, 1e15}, {-1e15, 1e15}},
         {{-5, 20.3}, {105, 20.3}, {105, 65}, {-5, 65}}},
        {"a diagonal half-plane", {{-1e12, -1e12 + 7.4}, {1e12, 1e12 + 7.4}, {-1e12, 1e12 + 7.4}},
         {{-20, -12.6}, {120, 127.4}, {-20, 127.4}}},
        {"a wedge with one far corner", {{30.5, 30.5}, {30.5 + 3e16, 30.5 - 1e16}, {30.5 + 3e16, 30.5 + 1e16}},
         {{30.5, 30.5}, {120.5, 0.5}, {120.5, 60.5}}},
        {"far off the image", {{1e15, 1e15}, {2e15, -3e15}, {3e15, 1e15}}, {}},
    };
    for (const Case& c : cases) {
        TestCanvas byCairo(100, 60), byRaster(100, 60);
        byCairo.fill(kPaper);
        byRaster.fill(kPaper);
        if (!c.near.empty())
            fillWithCairo(byCairo.cr(), {c.near}, {});
        fillWithRaster(byRaster.cr(), {c.far}, {});
        const CanvasApart d = canvasApart(byCairo, byRaster);
        EXPECT_LE(d.largest, kLargestApart) << c.name;
        EXPECT_LT(d.mean, kMeanApart) << c.name;
    }
}

TEST(MapAreaRaster, KeepsToTheClipAndTheImage)
{
    // Within a whole-pixel clip and a translation by a fraction of a pixel
    // the fill matches cairo's; what lies outside the clip stays as it was.
    const std::vector<Points> rings = {star(30.3, 20.2, 24.0), {{-1e13, 18.5}, {1e13, 18.5}, {1e13, 19.7}, {-1e13, 19.7}}};
    TestCanvas byRaster(60, 40), byCairo(60, 40);
    for (TestCanvas* canvas : {&byRaster, &byCairo}) {
        canvas->fill(kPaper);
        cairo_rectangle(canvas->cr(), 10, 8, 30, 20);
        cairo_clip(canvas->cr());
        cairo_translate(canvas->cr(), 0.5, 0.25);
    }
    fillWithRaster(byRaster.cr(), rings, {});
    fillWithCairo(byCairo.cr(), {rings[0], {{-100, 18.5}, {100, 18.5}, {100, 19.7}, {-100, 19.7}}}, {});
    EXPECT_FALSE(byRaster.anyOtherThan(kPaper, 0, 0, 60, 8));
    EXPECT_FALSE(byRaster.anyOtherThan(kPaper, 0, 28, 60, 40));
    EXPECT_FALSE(byRaster.anyOtherThan(kPaper, 0, 8, 10, 28));
    EXPECT_FALSE(byRaster.anyOtherThan(kPaper, 40, 8, 60, 28));
    const CanvasApart d = canvasApart(byCairo, byRaster);
    EXPECT_LE(d.largest, kLargestApart);
    EXPECT_LT(d.mean, kMeanApart);

    // Shapes and boxes reach over every edge of an image, and no farther.
    GuardedImage image(40, 30);
    {
        MapAreaRaster raster(image.cr());
        ASSERT_TRUE(raster.isUsable());
        raster.fill(polygonsOf({{{-5, -5}, {45, -5}, {45, 35}, {-5, 35}}, {{-1e15, 0.2}, {1e15, 0.2}, {0, 1e15}}}),
                    kFill, kFill.a);
        raster.fillBoxes({{-3, -3, 43, 1}, {39.5, -1e12, 1e12, 1e12}, {20, 29.5, 20.8, 31}}, kFill, kFill.a);
    }
    EXPECT_TRUE(image.guardsKept());
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{39, 0}, std::pair{39, 29}, std::pair{0, 29}})
        EXPECT_NE(image.firstByte(x, y), GuardedImage::kGuardByte) << x << ", " << y;
}
