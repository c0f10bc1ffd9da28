// The name pass: candidates, anchors, priority order, the overlap rule on the
// 64-pixel grid (checked against a plain all-pairs placement) and the ink.
#include "MapLabels.h"
#include "cairo_pixels.h"
#include "map_fixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Ink is found as any pixel that differs from this colour, so each drawing has to start from a
// canvas filled with it.
const Rgb kBackground{1, 1, 1};
// Names may also be placed up to one image size beyond each edge: x from -400 to 800 and y from
// -300 to 600. The tests below rely on these limits.
constexpr int kW = 400, kH = 300;

// The ink box of `text` in the label font at `zoom`, padded as placed.
MapLabelBox expectedBox(const std::string& text, double x, double y, double zoom)
{
    // One pixel is enough, because the context serves only to measure text and nothing is drawn on
    // it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // The font and size must match those of the label drawing, since the tests compare box edges
    // to within 1e-9.
    cairo_set_font_size(cr, 11 * mapLabelScale(zoom));
    cairo_text_extents_t ink;
    cairo_text_extents(cr, text.c_str(), &ink);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    // The ink is centred on (x, y) and gets 4 pixels on each side. Ink of 20 by 8 at (100, 100)
    // gives left 86, top 92, right 114, bottom 108.
    return {x - ink.width / 2 - 4, y - ink.height / 2 - 4, x + ink.width / 2 + 4,
            y + ink.height / 2 + 4};
}

// A line way whose middle point (index 1 of 3) is the anchor (x, y).
OsmWay namedLine(OsmFeature feature, double x, double y, const std::string& name)
{
    // Points are latitude first, so y comes before x. The outer points lie 30 to either side, so
    // an anchor taken from the wrong point would shift the box visibly.
    return mapWay(feature, {{y - 30, x - 30}, {y, x}, {y + 30, x + 30}}, name);
}

std::vector<MapLabelBox> drawLabels(TestCanvas& canvas, const std::vector<OsmWay>& ways,
                                    double zoom)
{
    // Filling first lets a test draw several times on one canvas without finding the names of an
    // earlier call.
    canvas.fill(kBackground);
    return drawMapLabels(canvas.cr(), ways, identityView(kW, kH, zoom));
}

bool inkIn(const TestCanvas& canvas, const MapLabelBox& box)
{
    // The 4 pixels of padding are taken off again, so the search covers the ink itself and not the
    // margin around it.
    return canvas.anyOtherThan(kBackground, int(box.left) + 4, int(box.top) + 4,
                               int(box.right) - 4, int(box.bottom) - 4);
}

} // namespace

TEST(MapLabels, HigherPriorityPlacedOverlappingLaterDropped)
{
    TestCanvas canvas(kW, kH);
    // The local road comes first in the file; the motorway still wins.
    const std::vector<OsmWay> ways = {
        namedLine(OsmFeature::LocalRoad, 230, 100, "Dorfstrasse"),
        namedLine(OsmFeature::Motorway, 200, 100, "Autobahn"),
    };
    // Zoom 2 matters here: at 1.0 a local road gets no name at all, and the overlap would not be
    // tested.
    const std::vector<MapLabelBox> placed = drawLabels(canvas, ways, 2.0);
    ASSERT_EQ(placed.size(), 1u);
    const MapLabelBox motorway = expectedBox("Autobahn", 200, 100, 2.0);
    EXPECT_NEAR(placed[0].left, motorway.left, 1e-9);
    EXPECT_NEAR(placed[0].bottom, motorway.bottom, 1e-9);
    EXPECT_TRUE(inkIn(canvas, motorway));
    // Right of the motorway's box, where only the local road's name would be.
    const MapLabelBox local = expectedBox("Dorfstrasse", 230, 100, 2.0);
    // The strip starts one pixel past the motorway's box, so its letters and halo can't be
    // mistaken for ink of the dropped name.
    EXPECT_FALSE(canvas.anyOtherThan(kBackground, int(motorway.right) + 1, int(local.top),
                                     int(local.right) + 2, int(local.bottom)));
    // The ink is dark text on a light halo.
    bool dark = false;
    // Both text and halo differ from a plain check for ink only in brightness, so one pixel with
    // red below 0.5 is looked for to prove the text itself was drawn.
    for (int y = int(motorway.top); y < int(motorway.bottom); ++y)
        for (int x = int(motorway.left); x < int(motorway.right); ++x)
            dark = dark || canvas.at(x, y).r < 0.5;
    EXPECT_TRUE(dark);
}

TEST(MapLabels, EqualPriorityEarlierInFileWinsApartBothShow)
{
    TestCanvas canvas(kW, kH);
    std::vector<MapLabelBox> placed =
        drawLabels(canvas,
                   {namedLine(OsmFeature::Waterway, 200, 100, "Rhein"),
                    namedLine(OsmFeature::WaterArea, 210, 104, "Binnenkanal")},
                   1.0);
    ASSERT_EQ(placed.size(), 1u);
    // The left edge tells which name won, as the two differ in both centre and width.
    EXPECT_NEAR(placed[0].left, expectedBox("Rhein", 200, 100, 1.0).left, 1e-9);

    // The same name twice, 100 pixels apart: a repeated name is not dropped as a duplicate, only
    // an overlapping one is.
    placed = drawLabels(canvas,
                        {namedLine(OsmFeature::LocalRoad, 100, 100, "Feldweg"),
                         namedLine(OsmFeature::LocalRoad, 100, 200, "Feldweg")},
                        2.0);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_TRUE(inkIn(canvas, placed[0]));
    EXPECT_TRUE(inkIn(canvas, placed[1]));
}

TEST(MapLabels, BoxesThatOnlyTouchBothShow)
{
    const MapLabelBox box = expectedBox("Au", 100, 100, 1.0);
    // Two equal boxes in one row meet exactly when their centres are this far apart. The gap of
    // 1e-6 below keeps rounding from turning that contact into an overlap.
    const double width = box.right - box.left;
    TestCanvas canvas(kW, kH);
    // Half a pixel of overlap drops the second name; a hair apart keeps it.
    EXPECT_EQ(drawLabels(canvas,
                         {namedLine(OsmFeature::Motorway, 100, 100, "Au"),
                          namedLine(OsmFeature::Motorway, 100 + width - 0.5, 100, "Au")},
                         1.0)
                  .size(),
              1u);
    EXPECT_EQ(drawLabels(canvas,
                         {namedLine(OsmFeature::Motorway, 100, 100, "Au"),
                          namedLine(OsmFeature::Motorway, 100 + width + 1e-6, 100, "Au")},
                         1.0)
                  .size(),
              2u);
}

TEST(MapLabels, CandidatesByClassZoomAndPoints)
{
    struct Case
    {
        OsmWay way;
        double zoom;
        bool labelled;
    };
    // The cases come close to the limits: a motorway is named from 0.2 but not at 0.19, a local
    // road at 1.25 but not at 1.0. Zoom 60 shows that a class has no name however far in the view
    // is. The last two have no text and a single point.
    const Case cases[] = {
        {namedLine(OsmFeature::Motorway, 200, 150, "A"), 0.2, true},
        {namedLine(OsmFeature::Motorway, 200, 150, "A"), 0.19, false},
        {namedLine(OsmFeature::LocalRoad, 200, 150, "L"), 1.0, false},
        {namedLine(OsmFeature::LocalRoad, 200, 150, "L"), 1.25, true},
        {namedLine(OsmFeature::Path, 200, 150, "P"), 60, false},
        {namedLine(OsmFeature::ServiceRoad, 200, 150, "S"), 60, false},
        {namedLine(OsmFeature::Boundary, 200, 150, "B"), 60, false},
        {mapArea(OsmFeature::Building, 150, 100, 250, 200, "H"), 60, false},
        {mapArea(OsmFeature::Forest, 150, 100, 250, 200, "Wald"), 0.75, true},
        {namedLine(OsmFeature::Motorway, 200, 150, ""), 1.0, false},
        {mapWay(OsmFeature::Motorway, {{150, 200}}, "A"), 1.0, false},
    };
    TestCanvas canvas(kW, kH);
    // Each way is drawn alone, so a missing name can't be the result of an overlap.
    for (const Case& c : cases)
        EXPECT_EQ(drawLabels(canvas, {c.way}, c.zoom).size(), c.labelled ? 1u : 0u)
            << osmFeatureName(c.way.feature) << " '" << c.way.name << "' at " << c.zoom;
}

TEST(MapLabels, Anchors)
{
    TestCanvas canvas(kW, kH);
    // A closed area of 3 points is anchored at the mean of its first two.
    OsmWay triangle = mapWay(OsmFeature::WaterArea, {{100, 100}, {140, 200}, {100, 100}}, "See");
    // The area flag selects the mean instead of the middle point.
    triangle.area = true;
    std::vector<MapLabelBox> placed = drawLabels(canvas, {triangle}, 1.0);
    ASSERT_EQ(placed.size(), 1u);
    // The closing point repeats the first and must not count: x is (100 + 200) / 2 = 150 and y is
    // (100 + 140) / 2 = 120. Counting it would give about 133 and 113.
    EXPECT_NEAR((placed[0].left + placed[0].right) / 2, 150, 1e-9);
    EXPECT_NEAR((placed[0].top + placed[0].bottom) / 2, 120, 1e-9);
    // A line of four points: the later of the two middle points.
    placed = drawLabels(
        canvas,
        {mapWay(OsmFeature::Motorway, {{10, 10}, {20, 50}, {30, 90}, {40, 130}}, "A1")}, 1.0);
    ASSERT_EQ(placed.size(), 1u);
    // Index 4 / 2 = 2 is the point with y 30 and x 90; index 1 would give x 50 and y 20.
    EXPECT_NEAR((placed[0].left + placed[0].right) / 2, 90, 1e-9);
    EXPECT_NEAR((placed[0].top + placed[0].bottom) / 2, 30, 1e-9);
}

TEST(MapLabels, FontGrowsWithZoomWithinBounds)
{
    // The scale is held between 0.9 and 1.2, so 11 becomes 9.9 far out and 13.2 far in.
    EXPECT_DOUBLE_EQ(11 * mapLabelScale(1.0), 11);
    EXPECT_DOUBLE_EQ(11 * mapLabelScale(0.1), 9.9);
    EXPECT_DOUBLE_EQ(11 * mapLabelScale(10), 13.2);
}

TEST(MapLabels, OutsideTheImageNotPlaced)
{
    TestCanvas canvas(kW, kH);
    // The first two boxes end before x = -400 or begin after 800. The third is anchored at (795,
    // 597) and crosses both limits, yet is placed, because a box is left out only when it lies
    // wholly outside.
    const std::vector<MapLabelBox> placed =
        drawLabels(canvas,
                   {namedLine(OsmFeature::Motorway, -kW - 200, 100, "Fern"),
                    namedLine(OsmFeature::Motorway, 3 * kW, 100, "Weit"),
                    namedLine(OsmFeature::Motorway, 2 * kW - 5, 2 * kH - 3, "Rand")},
                   1.0);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_GT(placed[0].right, 2 * kW);
}

// The grid must place exactly what comparing every pair would place.
TEST(MapLabels, GridAgreesWithAllPairsPlacement)
{
    // The fixed seed repeats the same sequence on each run, so a failing round can be reproduced.
    std::mt19937 random(20131);
    // Anchors reach 300 pixels past the placement limits, which mixes names inside, across and
    // wholly outside them, with negative coordinates among them.
    std::uniform_real_distribution<double> x(-kW - 300, 2 * kW + 300), y(-kH - 300, 2 * kH + 300);
    const char* names[] = {"Au", "Vaduz", "Schaan", "Triesenberg", "Landstrasse", "M"};
    TestCanvas canvas(kW, kH);
    for (int round = 0; round < 20; ++round) {
        std::vector<OsmWay> ways;
        std::vector<MapLabelBox> expected;
        for (int i = 0; i < 300; ++i) {
            const std::string name = names[random() % std::size(names)];
            const double ax = x(random), ay = y(random);
            // All ways share one class, so file order alone decides, and the expected list can be
            // built in the same pass.
            ways.push_back(namedLine(OsmFeature::Motorway, ax, ay, name));
            const MapLabelBox box = expectedBox(name, ax, ay, 1.0);
            const bool inside = !(box.right < -kW || box.left > 2 * kW || box.bottom < -kH ||
                                  box.top > 2 * kH);
            bool free = true;
            // Only names already accepted can block a new one; a dropped or outside name takes up
            // no room. The comparisons are strict, so boxes that merely touch are both free.
            for (const MapLabelBox& other : expected)
                free = free && !(other.right > box.left && box.right > other.left &&
                                 other.bottom > box.top && box.bottom > other.top);
            if (inside && free)
                expected.push_back(box);
        }
        const std::vector<MapLabelBox> placed = drawLabels(canvas, ways, 1.0);
        // Equal sizes have to be asserted before the loop below indexes both lists.
        ASSERT_EQ(placed.size(), expected.size()) << "round " << round;
        for (size_t i = 0; i < placed.size(); ++i) {
            // Comparing by index checks the order of placement as well as the set of boxes.
            EXPECT_NEAR(placed[i].left, expected[i].left, 1e-9);
            EXPECT_NEAR(placed[i].top, expected[i].top, 1e-9);
        }
    }
}

TEST(MapLabels, LeavesTheContextAsItFoundIt)
{
    TestCanvas canvas(kW, kH);
    // Width 7 and green are not cairo's defaults, so a context reset to its defaults would be
    // noticed too.
    cairo_set_line_width(canvas.cr(), 7);
    cairo_set_source_rgb(canvas.cr(), 0, 1, 0);
    drawLabels(canvas, {namedLine(OsmFeature::Motorway, 200, 100, "Vaduz")}, 1.0);
    EXPECT_EQ(cairo_get_line_width(canvas.cr()), 7);
    double r, g, b, a;
    cairo_pattern_get_rgba(cairo_get_source(canvas.cr()), &r, &g, &b, &a);
    EXPECT_EQ(g, 1);
    // A cairo context keeps its first error, so this one check covers the drawing calls before it.
    EXPECT_EQ(cairo_status(canvas.cr()), CAIRO_STATUS_SUCCESS);
}
