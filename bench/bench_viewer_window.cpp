// The viewer's main window in a real SDL window (run under Xvfb by make bench):
// start to first frame with the built-in sample (engine, window, controls,
// sample, one drawn and shown frame), and whole frames (layout, track view,
// controls, present) with a 1,000,000-point track at 1100 x 720: rotating,
// zoomed 10x and 1000x, and with only the cursor moving.
#include "bench_viewer.h"

#include <benchmark/benchmark.h>

namespace {

void BM_StartToFirstFrame(benchmark::State& state)
{
    if (!prepareViewerBench()) {
        state.SkipWithError("no build directory");
        return;
    }
    for (auto _ : state) {
        RovantaEngine engine;
        openMainWindow(engine);
        engine.loadInitialSample();
        engine.presentMainWindow();
        MainAppWindow = nullptr;
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

enum FrameKind { kRotate, kZoom10, kZoom1000, kCursor };

void BM_MainWindowFrame(benchmark::State& state)
{
    if (!prepareViewerBench()) {
        state.SkipWithError("no build directory");
        return;
    }
    RovantaEngine engine;
    openMainWindow(engine);
    engine.adoptGpx(millionPoints(), "million.gpx");
    const FrameKind kind = static_cast<FrameKind>(state.range(0));
    engine.mShowHeightEnabled = engine.mShowWaypointsEnabled = state.range(1) != 0;
    engine.mView.mAngleX = 30;
    const double zoom = kind == kZoom10 ? 10.0 : kind == kZoom1000 ? 1000.0 : 1.0;
    engine.presentMainWindow();
    int step = 0;
    for (auto _ : state) {
        ++step;
        if (kind == kRotate)
            engine.mView.mAngleZ = (step * 3) % 360;
        else if (kind == kCursor)
            engine.setCursor((step * 997) % 1000000);
        else
            engine.mView.mZoom = zoom * (1.0 + 0.001 * (step % 2));
        engine.presentMainWindow();
    }
    MainAppWindow = nullptr;
}
BENCHMARK(BM_MainWindowFrame)
    ->ArgNames({"kind", "heights_and_dots"})
    ->ArgsProduct({{kRotate, kZoom10, kZoom1000, kCursor}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
