// Frames of the track canvas with a 1,000,000-point track at the track-view
// size of a 1100 x 720 window (520 x 522): a rotating drag (new angles every
// frame), frames at 10x and 1000x zoom, a frame where only the cursor moves,
// and the same with height lines and way-point dots on, the lines stroked as
// the program strokes them (the map's scan converter). The exact drawing,
// all cairo, is measured once for comparison, and its pixel difference to
// the fast drawing is reported as counters (largest channel difference,
// share of pixels).
#include "TrackCanvas.h"

#include "MapTrackLines.h"

#include "Track.h"
#include "WayPoint.h"

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>

namespace {

const int kWidth = 520;
const int kHeight = 522;
const int kPoints = 1000000;
const MapTrackLines kLines;

// A long hike: about one metre per point with GPS noise, a heading that turns
// slowly, and heights that rise and fall.
const Track& millionPointTrack()
{
    static std::unique_ptr<Track> track = [] {
        auto t = std::make_unique<Track>();
        std::mt19937 random(11);
        std::normal_distribution<double> noise(0.0, 1.0);
        double lat = 46.5, lon = 7.5, ele = 600, heading = 0;
        for (int i = 0; i < kPoints; ++i) {
            heading += 0.002 * noise(random) + 0.0004 * std::sin(i * 1e-4);
            lat += 1e-5 * std::cos(heading) + 2e-7 * noise(random);
            lon += 1.4e-5 * std::sin(heading) + 2e-7 * noise(random);
            ele += 0.05 * std::sin(i * 3e-4) + 0.02 * noise(random);
            WayPoint* p = new WayPoint();
            p->setLatitude(lat);
            p->setLongitude(lon);
            p->setElevation(ele);
            t->addWayPoint(p);
        }
        return t;
    }();
    return *track;
}

struct Surface {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    ~Surface()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

TrackScene baseScene()
{
    const Track& track = millionPointTrack();
    TrackScene scene;
    scene.track = &track;
    scene.key = TrackKey{1, 0};
    scene.box = trackBox(track);
    scene.view.mWidth = kWidth;
    scene.view.mHeight = kHeight;
    scene.cursor = 0;
    return scene;
}

// Zoomed views look at the middle of the track, not at the box's centre.
void zoomOnMiddle(TrackScene& scene, double zoom)
{
    const Track& track = *scene.track;
    const WayPoint* middle = track.getWayPoint(track.getWayPointCount() / 2);
    scene.view.mZoom = zoom;
    scene.view.mPanX = scene.view.mPanY = 0;
    double x, y;
    ViewProjection(scene.view, scene.box, track.getWayPoint(0)->getElevation())
        .project(middle->getLatitude(), middle->getLongitude(), track.getWayPoint(0)->getElevation(), x, y, false);
    scene.view.mPanX = kWidth / 2.0 - x;
    scene.view.mPanY = kHeight / 2.0 - y;
}

void withOptions(benchmark::State& state, TrackScene& scene)
{
    scene.showHeight = state.range(0) != 0;
    scene.showWaypoints = state.range(0) != 0;
}

void BM_RotateDragFrame(benchmark::State& state)
{
    TrackScene scene = baseScene();
    withOptions(state, scene);
    scene.view.mAngleX = 30;
    TrackCanvas canvas(&kLines);
    Surface s;
    int step = 0;
    for (auto _ : state) {
        scene.view.mAngleZ = (step * 3) % 360;
        scene.view.mAngleY = (step * 2) % 360;
        ++step;
        canvas.draw(s.cr, scene);
        cairo_surface_flush(s.surface);
    }
}
BENCHMARK(BM_RotateDragFrame)->ArgName("heights_and_dots")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ZoomedFrame(benchmark::State& state)
{
    TrackScene scene = baseScene();
    withOptions(state, scene);
    TrackCanvas canvas(&kLines);
    Surface s;
    const double zoom = static_cast<double>(state.range(1));
    int step = 0;
    for (auto _ : state) {
        // A new zoom every frame, as while the wheel turns.
        zoomOnMiddle(scene, zoom * (1.0 + 0.001 * (step++ % 2)));
        canvas.draw(s.cr, scene);
        cairo_surface_flush(s.surface);
    }
}
BENCHMARK(BM_ZoomedFrame)
    ->ArgNames({"heights_and_dots", "zoom"})
    ->Args({0, 10})
    ->Args({0, 1000})
    ->Args({1, 10})
    ->Args({1, 1000})
    ->Unit(benchmark::kMillisecond);

void BM_CursorOnlyFrame(benchmark::State& state)
{
    TrackScene scene = baseScene();
    withOptions(state, scene);
    TrackCanvas canvas(&kLines);
    Surface s;
    canvas.draw(s.cr, scene);
    int step = 0;
    for (auto _ : state) {
        scene.cursor = (step++ * 997) % kPoints;
        canvas.draw(s.cr, scene);
        cairo_surface_flush(s.surface);
    }
}
BENCHMARK(BM_CursorOnlyFrame)->ArgName("heights_and_dots")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ExactDrawing(benchmark::State& state)
{
    TrackScene scene = baseScene();
    withOptions(state, scene);
    Surface s;
    for (auto _ : state) {
        drawTrackScene(s.cr, scene, kExactDrawing);
        cairo_surface_flush(s.surface);
    }
}
BENCHMARK(BM_ExactDrawing)->ArgName("heights_and_dots")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

// Every point, but culled and chunked as the fast drawing is: the difference
// between this and the fast drawing is what dropping points costs.
const DrawPrecision kEveryPointCulled{1e-4, true, true};

// Largest channel difference and share of differing pixels, fast against
// exact (first argument 0 or 1: heights and dots) or, with a third argument
// of 1, against every point drawn the fast way, at zoom 1, 10 and 1000 in a
// turned view.
void BM_FastAgainstExact(benchmark::State& state)
{
    TrackScene scene = baseScene();
    withOptions(state, scene);
    zoomOnMiddle(scene, static_cast<double>(state.range(1)));
    scene.view.mAngleX = 25;
    scene.view.mAngleZ = 40;
    Surface exact, fast;
    int maxChannel = 0;
    double share = 0;
    for (auto _ : state) {
        drawTrackScene(exact.cr, scene, state.range(2) ? kEveryPointCulled : kExactDrawing);
        drawTrackScene(fast.cr, scene, kFastDrawing, &kLines);
        cairo_surface_flush(exact.surface);
        cairo_surface_flush(fast.surface);
        const unsigned char* a = cairo_image_surface_get_data(exact.surface);
        const unsigned char* b = cairo_image_surface_get_data(fast.surface);
        long differing = 0;
        for (int i = 0; i < kWidth * kHeight; ++i) {
            int m = 0;
            for (int c = 0; c < 3; ++c)
                m = std::max(m, std::abs(a[4 * i + c] - b[4 * i + c]));
            maxChannel = std::max(maxChannel, m);
            differing += m > 0;
        }
        share = static_cast<double>(differing) / (kWidth * kHeight);
    }
    state.counters["max_channel_diff"] = maxChannel;
    state.counters["differing_pct"] = 100 * share;
}
BENCHMARK(BM_FastAgainstExact)
    ->ArgNames({"heights_and_dots", "zoom", "against_every_point_culled"})
    ->Args({0, 1, 0})
    ->Args({0, 10, 0})
    ->Args({0, 1000, 0})
    ->Args({1, 1, 0})
    ->Args({0, 1, 1})
    ->Args({0, 10, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
