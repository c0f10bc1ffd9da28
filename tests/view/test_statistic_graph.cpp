// The statistics graph drawn into a cairo image surface and checked by pixels:
// background and grid, the height series of a known ramp, the maximum plate,
// the cursor line; plus the values, their texts and the column reduction.
#include "Gpx.h"
#include "GpxAnalyzer.h"
#include "StatisticsGraph.h"
#include "TrackFigures.h"
#include "cairo_pixels.h"
#include "track_builder.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

using testsupport::makeTrack;

namespace {

using testsupport::Rgb8;

bool near(const Rgb8& a, const Rgb8& b, int tolerance = 40)
{
    return testsupport::near(a, b, tolerance);
}

// True when the colour shows within a pixel above or below (anti-aliased lines).
bool nearAround(const TestCanvas& canvas, int x, int y, Rgb8 colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        if (near(canvas.pixel(x, y + dy), colour))
            return true;
    return false;
}

const Rgb8 kBackground{250, 250, 250};
const Rgb8 kGrid{219, 224, 230};
const Rgb8 kHeight{31, 107, 173};
const Rgb8 kCursor{230, 140, 13};

// Heights rising by one metre per point from 100 m, one point a minute.
std::unique_ptr<Track> ramp(int n)
{
    auto track = makeTrack({});
    for (int i = 0; i < n; ++i) {
        auto* p = new WayPoint();
        p->setLatitude(47.0 + i * 0.0001);
        p->setLongitude(8.0);
        p->setElevation(100.0 + i);
        p->setSecond(1000 + 60 * i);
        track->addWayPoint(p);
    }
    return track;
}

} // namespace

TEST(StatisticGraph, ValuesAndTheirTexts)
{
    const auto track = makeTrack({{47.0, 8.0, 523.4, 100}, {47.001, 8.0, 530, 100}, {47.002, 8.0, {}, 136}});
    EXPECT_EQ(statisticValueAt(*track, 0, kStatisticHeight), 523.4);
    EXPECT_EQ(statisticValueAt(*track, 2, kStatisticHeight), std::nullopt) << "no elevation";
    EXPECT_EQ(statisticValueAt(*track, 0, kStatisticSpeed), 0.0) << "the first point starts at rest";
    EXPECT_EQ(statisticValueAt(*track, 1, kStatisticSpeed), std::nullopt) << "equal stamps give no speed";
    // The tree's great-circle speed: 111.195 m in 36 s.
    EXPECT_NEAR(statisticValueAt(*track, 2, kStatisticSpeed).value(), 0.111195 * 100, 1e-4);
    EXPECT_EQ(statisticValueAt(*track, 2, kStatisticSpeed),
              segmentKmh(track->getWayPoint(1), track->getWayPoint(2)));
    EXPECT_EQ(formatStatisticValue(523.4, kStatisticHeight), "523 m");
    EXPECT_EQ(formatStatisticValue(12.34, kStatisticSpeed), "12.3 km/h");
    EXPECT_EQ(formatStatisticValue(12.34, kStatisticHeightAndSpeed), "12.3 km/h");
}

// The graph's maximum speed is the tree's: one formula for both, so a file
// gives one figure wherever it shows.
TEST(StatisticGraph, MaximumSpeedIsTheTreesMaximum)
{
    const std::unique_ptr<Gpx> gpx(AnalyzeXmlFile(ROVANTA_BUILD_DIR "/data/test-track.gpx"));
    ASSERT_TRUE(gpx);
    const Track& walk = *gpx->getTrack(0);
    const auto gappy = makeTrack({{47.0, 8.0, 1, 1000}, {47.001, 8.0, 2, 1000}, {47.003, 8.0, 3, 0},
                                  {47.004, 8.001, 4, 1100}, {47.006, 8.0, 5, 1110}});
    for (const Track* track : {&walk, static_cast<const Track*>(gappy.get())}) {
        const StatisticSeries series = buildStatisticSeries(*track);
        TrackFigures figures;
        ASSERT_TRUE(computeTrackFigures(track, figures));
        ASSERT_TRUE(series.hasSpeeds);
        EXPECT_EQ(series.speedMax, figures.maxSpeed.value());
        EXPECT_EQ(series.heightMax, figures.maxElevation.value());
        EXPECT_EQ(series.heightMin, figures.minElevation.value());
    }
}

TEST(StatisticGraph, SeriesWithoutDataAreMarkedAbsent)
{
    const auto route = makeTrack({{47.0, 8.0}, {47.001, 8.0}, {47.002, 8.0}});
    StatisticSeries series = buildStatisticSeries(*route);
    EXPECT_FALSE(series.hasHeights);
    EXPECT_FALSE(series.hasSpeeds) << "the first point's 0 is no data";
    ASSERT_EQ(series.size(), 3);
    EXPECT_TRUE(std::isnan(series.height[1]));
    EXPECT_TRUE(std::isnan(series.speed[2]));

    const auto partly = makeTrack({{47.0, 8.0, {}, 1000}, {47.001, 8.0, 640, 1010}, {47.002, 8.0, 610, 0}});
    series = buildStatisticSeries(*partly);
    EXPECT_TRUE(series.hasHeights);
    EXPECT_EQ(series.heightMin, 610);
    EXPECT_EQ(series.heightMax, 640);
    EXPECT_TRUE(series.hasSpeeds);
    EXPECT_TRUE(std::isnan(series.speed[2]));
}

TEST(StatisticGraph, GridAndHeightRampByPixels)
{
    const int W = 400, H = 130;
    const auto track = ramp(101);
    const StatisticSeries series = buildStatisticSeries(*track);
    TestCanvas canvas(W, H);
    drawStatisticGraph(canvas.cr(), W, H, series, kStatisticHeight, -1, StatisticTexts{});

    for (int y : {20, 45, 70, 95, 120})
        EXPECT_TRUE(near(canvas.pixel(300, y), kGrid, 8)) << "grid at y=" << y;
    EXPECT_TRUE(near(canvas.pixel(300, 30), kBackground, 4));
    // The ramp runs from (12, 118) to (388, 12): its middle at (200, 65).
    EXPECT_TRUE(nearAround(canvas, 200, 65, kHeight)) << "ramp middle";
    EXPECT_TRUE(nearAround(canvas, 300, 37, kHeight)) << "ramp at three quarters";
    EXPECT_TRUE(near(canvas.pixel(200, 100), kBackground, 4)) << "below the ramp";
    // The path starts at the plot's bottom-left corner.
    EXPECT_TRUE(nearAround(canvas, 13, 118, kHeight));
    // The maximum plate is white at the top left.
    EXPECT_TRUE(near(canvas.pixel(5, 16), Rgb8{255, 255, 255}, 6));
}

TEST(StatisticGraph, CursorLineAndFlatProfile)
{
    const int W = 300, H = 130;
    const auto track = ramp(11);
    const StatisticSeries series = buildStatisticSeries(*track);
    TestCanvas canvas(W, H);
    drawStatisticGraph(canvas.cr(), W, H, series, kStatisticHeight, 5, StatisticTexts{});
    // x(5) = 12 + 276 * 5 / 10 = 150.
    EXPECT_TRUE(near(canvas.pixel(150, 110), kCursor));
    EXPECT_TRUE(near(canvas.pixel(150, 2), kCursor));

    const auto flat = makeTrack({{47.0, 8.0, 300, 0}});
    const StatisticSeries one = buildStatisticSeries(*flat);
    TestCanvas single(W, H);
    drawStatisticGraph(single.cr(), W, H, one, kStatisticHeight, -1, StatisticTexts{});
    EXPECT_TRUE(near(single.pixel(100, 60), kBackground, 4));
    EXPECT_FALSE(near(single.pixel(150, 60), kCursor)) << "no cursor line for -1";
}

// ramp(11) at 300 pixels: x(i) = 12 + 27.6 i; below the ramp at y = 100 the
// plot shows the background unless it is shaded.
struct StretchCase {
    const char* why;
    StatisticStretch stretch;
    bool shaded;
};

void PrintTo(const StretchCase& c, std::ostream* os) { *os << c.why; }

class StatisticStretchShading : public ::testing::TestWithParam<StretchCase> {};

TEST_P(StatisticStretchShading, ShadesOnlyBetweenTwoSetMarkers)
{
    const int W = 300, H = 130;
    const auto track = ramp(11);
    const StatisticSeries series = buildStatisticSeries(*track);
    TestCanvas canvas(W, H);
    drawStatisticGraph(canvas.cr(), W, H, series, kStatisticHeight, -1, StatisticTexts{}, GetParam().stretch);
    const Rgb8 shade{245, 224, 223};  // the flag's red at 12 % over the background
    EXPECT_TRUE(near(canvas.pixel(150, 100), GetParam().shaded ? shade : kBackground, 3)) << GetParam().why;
    EXPECT_TRUE(near(canvas.pixel(40, 100), kBackground, 3)) << GetParam().why << ": before the stretch";
    EXPECT_TRUE(near(canvas.pixel(260, 100), kBackground, 3)) << GetParam().why << ": after the stretch";
}

INSTANTIATE_TEST_SUITE_P(Table, StatisticStretchShading,
                         ::testing::Values(StretchCase{"A before B", {2, 8}, true},
                                           StretchCase{"B before A", {8, 2}, true},
                                           StretchCase{"only A", {2, -1}, false},
                                           StretchCase{"only B", {-1, 8}, false},
                                           StretchCase{"A on B", {5, 5}, false},
                                           StretchCase{"B past the end", {2, 11}, false}));

TEST(StatisticGraph, StretchIsEdgedInTheFlagColoursAtTheMarkers)
{
    const int W = 300, H = 130;
    const auto track = ramp(11);
    const StatisticSeries series = buildStatisticSeries(*track);
    TestCanvas canvas(W, H);
    drawStatisticGraph(canvas.cr(), W, H, series, kStatisticHeight, -1, StatisticTexts{}, StatisticStretch{2, 8});
    // x(2) = 67.2 and x(8) = 232.8, each edge one pixel wide.
    EXPECT_TRUE(near(canvas.pixel(67, 100), Rgb8{209, 31, 26}, 8)) << "A's red";
    EXPECT_TRUE(near(canvas.pixel(233, 100), Rgb8{217, 115, 13}, 8)) << "B's orange";
}

TEST(StatisticGraph, CachedGraphShadesTheStretchOfEachFrame)
{
    const int W = 300, H = 130;
    const auto track = ramp(11);
    const StatisticSeries series = buildStatisticSeries(*track);
    StatisticGraphCache cache;
    TestCanvas canvas(W, H);
    cache.draw(canvas.cr(), W, H, series, kStatisticHeight, -1, StatisticTexts{}, StatisticStretch{2, 8});
    EXPECT_FALSE(near(canvas.pixel(150, 100), kBackground, 3));
    // The markers moved: the same picture of the series, the new stretch.
    cache.draw(canvas.cr(), W, H, series, kStatisticHeight, -1, StatisticTexts{}, StatisticStretch{6, 9});
    EXPECT_TRUE(near(canvas.pixel(150, 100), kBackground, 3)) << "the old stretch is gone";
    EXPECT_FALSE(near(canvas.pixel(200, 100), kBackground, 3)) << "the new stretch is shaded";
    cache.draw(canvas.cr(), W, H, series, kStatisticHeight, -1, StatisticTexts{});
    EXPECT_TRUE(near(canvas.pixel(200, 100), kBackground, 3)) << "no stretch without markers";
}

namespace {

int pixelsOf(const TestCanvas& canvas, int w, int h, Rgb8 colour, int tolerance)
{
    int count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            count += near(canvas.pixel(x, y), colour, tolerance);
    return count;
}

int differingPixels(const TestCanvas& a, const TestCanvas& b, int w, int h)
{
    int count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            count += !near(a.pixel(x, y), b.pixel(x, y), 0);
    return count;
}

} // namespace

// A series the file has no data for is not drawn at all (no flat line at 0,
// no speeds from a floored time step): its text stands in its place and the
// maximum leaves it out.
TEST(StatisticGraph, NoHeightsAndNoTimesInPlaceOfTheSeries)
{
    const int W = 300, H = 130;
    const auto route = makeTrack({{47.0, 8.0}, {47.01, 8.0}, {47.02, 8.0}, {47.03, 8.01}});
    const auto untimed = makeTrack({{47.0, 8.0, 500}, {47.01, 8.0, 520}, {47.02, 8.0, 510}});
    const StatisticTexts silent{"Max: ", "", ""};
    const struct {
        const char* what;
        const Track* track;
        int mode;
        bool heightDrawn;
    } cases[] = {{"no heights", route.get(), kStatisticHeight, false},
                 {"no times", route.get(), kStatisticSpeed, false},
                 {"neither", route.get(), kStatisticHeightAndSpeed, false},
                 {"heights but no times", untimed.get(), kStatisticHeightAndSpeed, true},
                 {"no times, speed alone", untimed.get(), kStatisticSpeed, false}};
    for (const auto& c : cases) {
        const StatisticSeries series = buildStatisticSeries(*c.track);
        TestCanvas shown(W, H), without(W, H);
        drawStatisticGraph(shown.cr(), W, H, series, c.mode, -1, StatisticTexts{});
        drawStatisticGraph(without.cr(), W, H, series, c.mode, -1, silent);
        EXPECT_EQ(pixelsOf(shown, W, H, kHeight, 30) > 20, c.heightDrawn) << c.what;
        EXPECT_EQ(pixelsOf(shown, W, H, Rgb8{209, 77, 31}, 30), 0) << c.what << ": no speed series";
        EXPECT_GT(differingPixels(shown, without, W, H), 30) << c.what << ": the text stands in the plot";
        // The maximum plate exists only for a series that is drawn.
        EXPECT_EQ(near(shown.pixel(5, 16), Rgb8{255, 255, 255}, 2), c.heightDrawn) << c.what;
    }
}

TEST(StatisticGraph, EmptySeriesLeavesTheCanvasUntouched)
{
    TestCanvas canvas(50, 50);
    cairo_set_source_rgb(canvas.cr(), 1, 0, 0);
    cairo_paint(canvas.cr());
    drawStatisticGraph(canvas.cr(), 50, 50, StatisticSeries{}, kStatisticHeight, 0, StatisticTexts{});
    EXPECT_TRUE(near(canvas.pixel(25, 25), Rgb8{255, 0, 0}, 0));
}

TEST(StatisticGraph, ColumnReductionKeepsExtremesInOrder)
{
    std::vector<double> few(50);
    EXPECT_EQ(statisticPathIndices(few, 12, 376).size(), 50u) << "few points are all drawn";

    std::vector<double> many(100000);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<double>((i * 7919) % 1000);
    many[54321] = 5000;
    many[4321] = -5000;
    const std::vector<int> path = statisticPathIndices(many, 12, 376);
    EXPECT_LE(path.size(), 4u * 378);
    EXPECT_EQ(path.front(), 0);
    EXPECT_EQ(path.back(), 99999);
    for (size_t k = 1; k < path.size(); ++k)
        ASSERT_LT(path[k - 1], path[k]) << "indices ascend";
    EXPECT_NE(std::find(path.begin(), path.end(), 54321), path.end()) << "the peak survives";
    EXPECT_NE(std::find(path.begin(), path.end(), 4321), path.end()) << "the trough survives";
}

TEST(StatisticGraph, ReducedDrawingMatchesTheExactOne)
{
    const int W = 500, H = 130;
    // 20,000 points of a hilly profile with short ripples: reduced to the column extremes.
    auto track = makeTrack({});
    for (int i = 0; i < 20000; ++i) {
        auto* p = new WayPoint();
        p->setElevation(400 + 80 * std::sin(i * 0.002) + 15 * std::sin(i * 0.05));
        p->setLatitude(47 + i * 1e-5);
        p->setSecond(i);
        track->addWayPoint(p);
    }
    const StatisticSeries series = buildStatisticSeries(*track);
    TestCanvas reduced(W, H);
    drawStatisticGraph(reduced.cr(), W, H, series, kStatisticHeight, -1, StatisticTexts{""});

    // The exact drawing: every point on the path.
    TestCanvas exact(W, H);
    cairo_t* cr = exact.cr();
    drawStatisticGraph(cr, W, H, series, kStatisticHeight, -1, StatisticTexts{""});
    cairo_set_source_rgb(cr, 0.98, 0.98, 0.98);
    cairo_rectangle(cr, 0, 0, W, H);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.86, 0.88, 0.90);
    for (int y = 20; y < H; y += 25) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, W, y);
    }
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The same round joins as the graph uses for a dense profile, so only the
    // reduction itself is compared.
    cairo_set_source_rgb(cr, 0.12, 0.42, 0.68);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, 12, H - 12);
    const double span = std::max(1.0, series.heightMax - series.heightMin);
    for (int i = 0; i < series.size(); ++i)
        cairo_line_to(cr, 12 + (W - 24.0) * i / (series.size() - 1),
                      (H - 12) - (series.height[i] - series.heightMin) * (H - 24) / span);
    cairo_stroke(cr);

    // Only anti-aliased edges may differ: few pixels by more than a quarter of
    // the range, and every column keeps its ink.
    int differing = 0, largest = 0, columnsWithoutInk = 0;
    for (int x = 0; x < W; ++x) {
        bool inkR = false, inkE = false;
        for (int y = 20; y < H; ++y) {
            const Rgb8 a = reduced.pixel(x, y), b = exact.pixel(x, y);
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            largest = std::max(largest, d);
            differing += d > 64;
            inkR |= a.r < 160;
            inkE |= b.r < 160;
        }
        columnsWithoutInk += inkR != inkE;
    }
    const int pixels = W * (H - 20);
    EXPECT_EQ(columnsWithoutInk, 0);
    EXPECT_LT(differing, pixels / 100) << differing << " of " << pixels << " pixels differ by more than 64, largest "
                                       << largest;
}

namespace {

// The rule the reduced path follows, point by point: a new pixel column
// (floor of x) starts a run; each run gives its first point, its lowest and
// highest (first of equals) in index order, and its last.
std::vector<int> pathIndicesPointByPoint(const std::vector<double>& values, double x0, double xSpan)
{
    const int n = static_cast<int>(values.size());
    std::vector<int> out;
    const double step = xSpan / std::max(1, n - 1);
    if (n <= 2 * std::max(1.0, xSpan) + 2) {
        for (int i = 0; i < n; ++i)
            if (!std::isnan(values[i]))
                out.push_back(i);
        return out;
    }
    // Missing values are no points at all.
    std::vector<int> present;
    for (int i = 0; i < n; ++i)
        if (!std::isnan(values[i]))
            present.push_back(i);
    if (present.empty())
        return out;
    int first = present[0], lo = first, hi = first;
    long column = static_cast<long>(std::floor(x0 + step * first));
    const auto flush = [&](int last) {
        out.push_back(first);
        const int a = std::min(lo, hi), b = std::max(lo, hi);
        if (a != first)
            out.push_back(a);
        if (b != a && b != first)
            out.push_back(b);
        if (last != out.back())
            out.push_back(last);
    };
    int previous = first;
    for (size_t k = 1; k < present.size(); ++k) {
        const int i = present[k];
        const long c = static_cast<long>(std::floor(x0 + step * i));
        if (c != column) {
            flush(previous);
            previous = i;
            first = lo = hi = i;
            column = c;
            continue;
        }
        if (values[i] < values[lo])
            lo = i;
        if (values[i] > values[hi])
            hi = i;
        previous = i;
    }
    flush(previous);
    return out;
}

TEST(StatisticGraph, ReducedPathKeepsEveryColumnsFirstLowestHighestAndLast)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(-50.0, 50.0);
    const struct {
        int n;
        double x0, span;
        bool flatRuns;  // many equal values, so ties decide
        int gapEvery;   // every so many values missing (NaN), 0 for none
    } cases[] = {{1000, 12, 376, false, 0},   {1001, 12, 496, true, 0},  {100000, 12, 496, false, 0},
                 {7919, 12.5, 333.3, true, 0}, {1000000, 12, 496, false, 0}, {2000, 0, 1, false, 0},
                 {5000, 12, 2000, true, 0},   {100000, 12, 496, false, 3}, {7919, 12.5, 333.3, true, 2},
                 {500, 12, 100, false, 4},    {300, 12, 400, false, 2}};
    for (const auto& c : cases) {
        std::vector<double> values(c.n);
        for (double& v : values)
            v = c.flatRuns ? std::floor(value(random) / 20.0) : value(random);
        if (c.gapEvery > 0) {
            for (int i = 0; i < c.n; i += c.gapEvery)
                values[i] = std::nan("");
            // A stretch of columns without any value at all.
            for (int i = c.n / 3; i < c.n / 2; ++i)
                values[i] = std::nan("");
        }
        EXPECT_EQ(statisticPathIndices(values, c.x0, c.span), pathIndicesPointByPoint(values, c.x0, c.span))
            << c.n << " points over " << c.span << " pixels";
    }
}

} // namespace
