// The track canvas's lines through the map's scan converter against cairo's
// stroke of the same lines: butt caps at the ends of every run, round joins
// at sharp and gentle bends, crowded points a pixel apart, runs of two and
// three points, both widths the canvas uses; cairo kept where the context is
// no plain translation onto an ARGB32 image.
#include "MapTrackLines.h"
#include "TrackLineScanner.h"
#include "cairo_pixels.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

using Line = std::vector<std::pair<double, double>>;

TrackPolylines polylinesOf(const std::vector<Line>& lines)
{
    TrackPolylines polylines;
    for (const Line& line : lines) {
        polylines.starts.push_back(polylines.xy.size() / 2);
        for (const auto& [x, y] : line)
            polylines.xy.insert(polylines.xy.end(), {x, y});
    }
    polylines.starts.push_back(polylines.xy.size() / 2);
    return polylines;
}

const Rgb kPaper{0.96, 0.97, 0.98};
const double kBlue[3] = {0.08, 0.38, 0.70};

} // namespace

TEST(MapTrackLines, StrokesAsCairoStrokesTheTrackLine)
{
    struct Case
    {
        const char* name;
        std::vector<Line> lines;
        double width;
    };
    Line crowded, loop;
    for (int i = 0; i <= 160; ++i) {
        crowded.push_back({5 + i * 0.55, 30 + 10 * std::sin(i * 0.08)});
        loop.push_back({50 + 40 * std::sin(i * 0.04), 30 + 22 * std::sin(i * 0.08)});
    }
    const MapTrackLines scanner;
    const Case cases[] = {
        {"a straight line on a pixel row", {{{6, 10.5}, {50, 10.5}, {94, 10.5}}}, 2.5},
        {"a straight line between rows", {{{6.2, 20.3}, {40, 30.1}, {70, 38.8}, {93.7, 45.9}}}, 2.5},
        {"sharp bends", {{{10, 50}, {50, 10}, {55, 50}, {90, 12}}}, 2.5},
        {"crowded points", {crowded}, 2.5},
        {"a track crossing itself", {loop}, 2.5},
        {"runs of two and three points", {{{10, 10}, {40, 20}}, {{50, 50}, {60, 30}, {90, 40}}}, 2.5},
        {"the section", {{{8, 40}, {30, 20}, {31, 21}, {60, 25}, {92, 50}}}, 4.0},
    };
    for (const Case& c : cases) {
        const TrackPolylines lines = polylinesOf(c.lines);
        TestCanvas byCairo(100, 60), byScanner(100, 60);
        byCairo.fill(kPaper);
        byScanner.fill(kPaper);
        strokeTrackLines(byCairo.cr(), lines, kBlue, c.width, INT_MAX, nullptr);
        strokeTrackLines(byScanner.cr(), lines, kBlue, c.width, 128, &scanner);
        const CanvasApart d = canvasApart(byCairo, byScanner);
        // Cairo samples its coverage, the scan converter takes it across the
        // line: shades along the edges differ a little, no more. Where an
        // end piece meets the scanned line, the pixels along the edges take
        // both, as where cairo's chunks of segments meet.
        EXPECT_LE(d.largest, 64) << c.name;
        EXPECT_LT(d.mean, 0.25) << c.name;
    }
}

TEST(MapTrackLines, CairoStrokesWhereTheScannerCannotDraw)
{
    const MapTrackLines scanner;
    const TrackPolylines lines = polylinesOf({{{5, 5}, {20, 25}, {35, 8}}});
    TestCanvas byCairo(40, 30), scaled(40, 30);
    for (TestCanvas* canvas : {&byCairo, &scaled}) {
        canvas->fill(kPaper);
        cairo_scale(canvas->cr(), 1.0, 1.01);
    }
    EXPECT_FALSE(scanner.stroke(scaled.cr(), lines, kBlue, 2.5));
    EXPECT_FALSE(scaled.anyOtherThan(kPaper, 0, 0, 40, 30));
    strokeTrackLines(byCairo.cr(), lines, kBlue, 2.5, 128, nullptr);
    strokeTrackLines(scaled.cr(), lines, kBlue, 2.5, 128, &scanner);
    const CanvasApart d = canvasApart(byCairo, scaled);
    EXPECT_EQ(d.largest, 0);
    EXPECT_TRUE(scaled.anyOtherThan(kPaper, 0, 0, 40, 30));
}
