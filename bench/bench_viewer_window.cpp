// The viewer's main window in a real SDL window (run under Xvfb by make bench):
// start to first frame with the built-in sample (engine, window, controls,
// sample, one drawn and shown frame), and whole frames (layout, track view,
// controls, present) with a 1,000,000-point track at 1100 x 720: rotating,
// zoomed 10x and 1000x, and with only the cursor moving.
#include "RovantaEngine.h"

#include "Track.h"
#include "WayPoint.h"
#include "res.h"

#include "GuiFonts.h"
#include "GuiGlobals.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

#include <unistd.h>

namespace {

AppWindow* openMainWindow(RovantaEngine& engine)
{
    AppWindow* aw = engine.createAppWindow(&engine, "bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1100,
                                           720, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE,
                                           SDL_Color{200, 200, 200, 255});
    MainAppWindow = aw;
    engine.attach(aw, false);
    return aw;
}

bool prepare()
{
    GuiSetDefaultFontMemory(VeraFontData(), VeraFontSize());
    return chdir(ROVANTA_BUILD_DIR) == 0;  // data/images beside the program
}

void BM_StartToFirstFrame(benchmark::State& state)
{
    if (!prepare()) {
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

// A long hike of a million points, about a metre apart.
std::unique_ptr<Gpx> millionPoints()
{
    auto gpx = std::make_unique<Gpx>();
    Track* track = new Track();
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 1.0);
    double lat = 46.5, lon = 7.5, ele = 600, heading = 0;
    for (int i = 0; i < 1000000; ++i) {
        heading += 0.002 * noise(random);
        lat += 1e-5 * std::cos(heading);
        lon += 1.4e-5 * std::sin(heading);
        ele += 0.05 * std::sin(i * 3e-4);
        WayPoint* p = new WayPoint();
        p->setLatitude(lat);
        p->setLongitude(lon);
        p->setElevation(ele);
        track->addWayPoint(p);
    }
    gpx->addTrack(track);
    return gpx;
}

enum FrameKind { kRotate, kZoom10, kZoom1000, kCursor };

void BM_MainWindowFrame(benchmark::State& state)
{
    if (!prepare()) {
        state.SkipWithError("no build directory");
        return;
    }
    RovantaEngine engine;
    openMainWindow(engine);
    engine.adoptGpx(millionPoints(), "million.gpx");
    const FrameKind kind = static_cast<FrameKind>(state.range(0));
    engine.mShowHeightEnabled = engine.mShowWaypointsEnabled = state.range(1) != 0;
    engine.mAngleX = 30;
    const double zoom = kind == kZoom10 ? 10.0 : kind == kZoom1000 ? 1000.0 : 1.0;
    engine.presentMainWindow();
    int step = 0;
    for (auto _ : state) {
        ++step;
        if (kind == kRotate)
            engine.mAngleZ = (step * 3) % 360;
        else if (kind == kCursor)
            engine.mCursor = (step * 997) % 1000000;
        else
            engine.mZoom = zoom * (1.0 + 0.001 * (step % 2));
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
