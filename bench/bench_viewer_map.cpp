// The viewer's main window with the Liechtenstein extract under a track that
// crosses it (1100 x 720, run under Xvfb by make bench): whole frames while
// the view turns (new angles every frame: the last map picture is painted
// turned, its names upright), the frame that shows the new picture once the
// view rests, and frames that only pan within the picture. The picture itself
// is rendered by the map's worker thread, outside the frame and outside the
// CPU time reported here (bench_map_render times it).
#include "bench_viewer.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string kExtract =
    std::string(ROVANTA_SOURCE_DIR) + "/tests/data/corpus/osm/osm2pgsql__liechtenstein-2013-08-03.osm";

// A walk of 200 points from the south-west to the north-east of the country.
std::unique_ptr<Gpx> acrossTheCountry()
{
    auto gpx = std::make_unique<Gpx>();
    Track* track = new Track();
    for (int i = 0; i < 200; ++i) {
        WayPoint* p = new WayPoint();
        p->setLatitude(47.05 + 0.2 * i / 199.0);
        p->setLongitude(9.48 + 0.15 * i / 199.0);
        p->setElevation(450 + i);
        p->setSecond(1600000000 + 30 * i);
        track->addWayPoint(p);
    }
    gpx->addTrack(track);
    return gpx;
}

enum MapFrame { kTurning, kRestAfterTurn, kPanInCache };

// Waits until the view has rested long enough for its picture to be asked
// for and the map's worker has no picture to make, and shows its last.
void settleMap(RovantaEngine& engine)
{
    while (engine.map().pictureWanted() || engine.map().rendering()) {
        usleep(500);
        engine.watchMapRendering();
    }
    engine.watchMapRendering();
}

void BM_MapFrame(benchmark::State& state)
{
    if (!prepareViewerBench()) {
        state.SkipWithError("no build directory");
        return;
    }
    RovantaEngine engine;
    openMainWindow(engine);
    engine.adoptGpx(acrossTheCountry(), "across.gpx");
    engine.loadMap(kExtract);
    if (engine.map().ways().empty()) {
        state.SkipWithError("the extract did not load");
        return;
    }
    engine.presentMainWindow();
    settleMap(engine);
    engine.presentMainWindow();
    const MapFrame kind = static_cast<MapFrame>(state.range(0));
    int step = 0;
    for (auto _ : state) {
        ++step;
        if (kind == kTurning) {
            engine.mView.mAngleZ = (step * 3) % 360;
        } else if (kind == kRestAfterTurn) {
            state.PauseTiming();
            engine.mView.mAngleZ = (step * 3) % 360;
            engine.presentMainWindow();  // the turning frame
            settleMap(engine);
            state.ResumeTiming();
        } else {
            engine.mView.mPanX = (step % 2) ? 40.0 : 0.0;
        }
        engine.presentMainWindow();
    }
    state.counters["ways"] = static_cast<double>(engine.map().ways().size());
    MainAppWindow = nullptr;
}
BENCHMARK(BM_MapFrame)
    ->ArgName("kind")
    ->Arg(kTurning)
    ->Arg(kRestAfterTurn)
    ->Arg(kPanInCache)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
