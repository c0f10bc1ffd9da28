// Interaction with a 1,000,000-point track in the main window at 1100 x 720
// (run under Xvfb by make bench): whole frames while the cursor steps, with
// the graph in each of its three modes; a cursor step alone with both markers
// set (the status line's A-B length); setting a marker (the information tree
// rebuilt); the graph's series layer after a change of mode; the first walk
// over the track that the figures then reuse, and within it the climb and
// moving-time sums; the A-B climb and moving time of a marker move; and the
// named way points of a document drawn over the view.
#include "bench_viewer.h"

#include "TrackFigureCache.h"
#include "TrackMotion.h"
#include "ViewProjection.h"
#include "WayPointLayer.h"

#include <random>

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

// The part of that walk that sums the climb and the moving time per point.
void BM_MotionSumsOfAMillionPoints(benchmark::State& state)
{
    const std::unique_ptr<Gpx> gpx = millionPoints();
    TrackMotion motion;
    for (auto _ : state) {
        motion.compute(gpx->getTrack(0));
        benchmark::DoNotOptimize(&motion);
    }
}
BENCHMARK(BM_MotionSumsOfAMillionPoints)->Unit(benchmark::kMillisecond);

// A marker moved: the stretch's ascent, descent and moving time from the sums.
void BM_StretchMotionOfAMillionPoints(benchmark::State& state)
{
    const std::unique_ptr<Gpx> gpx = millionPoints();
    TrackMotion motion;
    motion.compute(gpx->getTrack(0));
    MotionFigures m;
    int b = 900000;
    for (auto _ : state) {
        b = b == 900000 ? 100 : 900000;
        motion.stretch(10, b, m);
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_StretchMotionOfAMillionPoints)->Unit(benchmark::kNanosecond);

// Markers and names of N named way points spread over the 520 x 522 view,
// drawn whenever the picture below the cursor is drawn again.
void BM_WayPointLayer(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<WayPoint>> owned;
    std::vector<const WayPoint*> points;
    std::mt19937 random(8);
    std::uniform_real_distribution<double> lat(46.5, 46.6), lon(7.5, 7.6);
    for (int i = 0; i < count; ++i) {
        owned.push_back(std::make_unique<WayPoint>());
        owned.back()->setLatitude(lat(random));
        owned.back()->setLongitude(lon(random));
        owned.back()->setName("Place " + std::to_string(i));
        points.push_back(owned.back().get());
    }
    ViewState view;
    view.mWidth = 520;
    view.mHeight = 522;
    const ViewProjection projection(view, GeoBox{46.5, 46.6, 7.5, 7.6}, 0.0);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 520, 522);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        drawWayPoints(cr, points, projectWayPoints(points, projection, false), 520, 522);
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_WayPointLayer)->ArgName("way_points")->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
