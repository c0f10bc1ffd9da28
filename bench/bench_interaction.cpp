// Interaction with a 1,000,000-point track in the main window at 1100 x 720
// (run under Xvfb by make bench): whole frames while the cursor steps, with
// the graph in each of its three modes; a cursor step alone with both markers
// set (the status line's A-B length); setting a marker (the information tree
// rebuilt); the graph's series layer after a change of mode; and the first walk over the track that the figures then reuse.
#include "bench_viewer.h"

#include "TrackFigureCache.h"

#include <benchmark/benchmark.h>

namespace {

void BM_CursorStepFrameWithGraph(benchmark::State& state)
{
    if (!prepareViewerBench()) {
        state.SkipWithError("no build directory");
        return;
    }
    RovantaEngine engine;
    openMainWindow(engine);
    engine.adoptGpx(millionPoints(), "million.gpx");
    engine.mStatisticMode = static_cast<int>(state.range(0));
    engine.setCursor(1000);
    engine.setMark(true);
    engine.setCursor(900000);
    engine.setMark(false);
    engine.presentMainWindow();
    int step = 1;
    for (auto _ : state) {
        // A big step each frame, so the cursor line and labels move far.
        step = -step;
        engine.moveCursor(step * 4999);
        engine.presentMainWindow();
    }
    MainAppWindow = nullptr;
}
BENCHMARK(BM_CursorStepFrameWithGraph)->ArgName("graph_mode")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_CursorStepWithMarkers(benchmark::State& state)
{
    if (!prepareViewerBench()) {
        state.SkipWithError("no build directory");
        return;
    }
    RovantaEngine engine;
    openMainWindow(engine);
    engine.adoptGpx(millionPoints(), "million.gpx");
    engine.setCursor(10);
    engine.setMark(true);
    engine.setCursor(999990);
    engine.setMark(false);
    int step = 1;
    for (auto _ : state) {
        step = -step;
        engine.moveCursor(step);
    }
    MainAppWindow = nullptr;
}
BENCHMARK(BM_CursorStepWithMarkers)->Unit(benchmark::kMicrosecond);

void BM_SetMarkerRebuildsTheTree(benchmark::State& state)
{
    if (!prepareViewerBench()) {
        state.SkipWithError("no build directory");
        return;
    }
    RovantaEngine engine;
    openMainWindow(engine);
    engine.adoptGpx(millionPoints(), "million.gpx");
    engine.setCursor(10);
    engine.setMark(true);
    int i = 0;
    for (auto _ : state) {
        engine.setCursor(500000 + (i++ % 2) * 400000);
        engine.setMark(false);
    }
    MainAppWindow = nullptr;
}
BENCHMARK(BM_SetMarkerRebuildsTheTree)->Unit(benchmark::kMillisecond);

// The graph's series layer, drawn again when the mode, the track or the size
// changes: the extra cost of the first frame after such a change.
void BM_GraphSeriesLayer(benchmark::State& state)
{
    const std::unique_ptr<Gpx> gpx = millionPoints();
    const StatisticSeries series = buildStatisticSeries(*gpx->getTrack(0));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 520, 130);
    cairo_t* cr = cairo_create(surface);
    // A change of track or width finds the paths again; a change of mode reuses them.
    const StatisticPaths paths = statisticPaths(series, 520);
    const bool reuse = state.range(1) != 0;
    for (auto _ : state) {
        drawStatisticSeries(cr, 520, 130, series, static_cast<int>(state.range(0)), StatisticTexts{},
                            reuse ? &paths : nullptr);
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_GraphSeriesLayer)
    ->ArgNames({"graph_mode", "paths_kept"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// What selecting the track costs once: whole-track figures and the distances.
void BM_FiguresOfAMillionPoints(benchmark::State& state)
{
    const std::unique_ptr<Gpx> gpx = millionPoints();
    TrackFigureCache cache;
    for (auto _ : state) {
        cache.forget();
        cache.use(TrackKey{1, 0}, gpx->getTrack(0));
        benchmark::DoNotOptimize(cache.track());
    }
}
BENCHMARK(BM_FiguresOfAMillionPoints)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
