// The graph as the viewer shows it: drawn when the track, the mode, the cursor
// or the size changes, and the same picture as the graph drawn afresh.
#include "GraphView.h"

#include "cairo_pixels.h"
#include "track_builder.h"

#include <gtest/gtest.h>

namespace {

using testsupport::makeTrack;

// Goes over the given area pixel by pixel and stops at the first pair near() rejects, so near()
// decides what counts as equal. Both canvases must be at least width by height.
bool samePixels(const TestCanvas& a, const TestCanvas& b, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!near(a.at(x, y), b.at(x, y)))
                return false;
    return true;
}

// The result of draw() tells whether the graph was drawn again. On the walk, each call changes one
// argument against the call before it or repeats it, so a failure points at the input that went
// unnoticed.
TEST(GraphView, DrawsOnlyWhenWhatItShowsChanges)
{
    const auto walk = makeTrack({{47.0, 8.0, 500, 0}, {47.001, 8.0, 520, 60}, {47.002, 8.0, 510, 120}});
    const auto climb = makeTrack({{47.0, 8.0, 100, 0}, {47.001, 8.0, 900, 60}});
    const StatisticTexts texts;
    GraphView graph;
    TestCanvas canvas(200, 80);
    EXPECT_TRUE(graph.draw(canvas.cr(), 200, 80, TrackKey{1, 0}, *walk, kStatisticHeight, 0, texts));
    EXPECT_FALSE(graph.draw(canvas.cr(), 200, 80, TrackKey{1, 0}, *walk, kStatisticHeight, 0, texts));
    EXPECT_TRUE(graph.draw(canvas.cr(), 200, 80, TrackKey{1, 0}, *walk, kStatisticHeight, 2, texts));
    EXPECT_TRUE(graph.draw(canvas.cr(), 200, 80, TrackKey{1, 0}, *walk, kStatisticSpeed, 2, texts));
    // One pixel less in height is enough to need a new drawing.
    EXPECT_TRUE(graph.draw(canvas.cr(), 200, 79, TrackKey{1, 0}, *walk, kStatisticSpeed, 2, texts));
    EXPECT_FALSE(graph.draw(canvas.cr(), 200, 79, TrackKey{1, 0}, *walk, kStatisticSpeed, 2, texts));

    // Another document's track, drawn from its own series.
    EXPECT_TRUE(graph.draw(canvas.cr(), 200, 80, TrackKey{2, 0}, *climb, kStatisticHeight, 1, texts));
    // The canvas has by now taken several pictures of the walk. Equality with a fresh one shows
    // that nothing of them is left.
    TestCanvas fresh(200, 80);
    drawStatisticGraph(fresh.cr(), 200, 80, buildStatisticSeries(*climb), kStatisticHeight, 1, texts);
    EXPECT_TRUE(samePixels(canvas, fresh, 200, 80));
}

TEST(GraphView, AMarkerMoveDrawsTheStretchAgain)
{
    const auto walk = makeTrack({{47.0, 8.0, 500, 0}, {47.001, 8.0, 520, 60}, {47.002, 8.0, 510, 120}});
    const StatisticTexts texts;
    GraphView graph;
    TestCanvas canvas(200, 80);
    EXPECT_TRUE(graph.draw(canvas.cr(), 200, 80, TrackKey{1, 0}, *walk, kStatisticHeight, 0, texts));
    // With only the first marker set there is no complete stretch yet, but the change still counts
    // as a new picture.
    EXPECT_TRUE(graph.draw(canvas.cr(), 200, 80, TrackKey{1, 0}, *walk, kStatisticHeight, 0, texts, {0, -1}));
    EXPECT_TRUE(graph.draw(canvas.cr(), 200, 80, TrackKey{1, 0}, *walk, kStatisticHeight, 0, texts, {0, 2}));
    EXPECT_FALSE(graph.draw(canvas.cr(), 200, 80, TrackKey{1, 0}, *walk, kStatisticHeight, 0, texts, {0, 2}));
    TestCanvas fresh(200, 80);
    // The arguments must stay those of the last draw() above, or the two pictures differ for a
    // reason of the test's own.
    drawStatisticGraph(fresh.cr(), 200, 80, buildStatisticSeries(*walk), kStatisticHeight, 0, texts, {0, 2});
    EXPECT_TRUE(samePixels(canvas, fresh, 200, 80));
}

} // namespace
