// The lines of the map alone (every way that is no area, the Liechtenstein
// extract seen whole as the gesture harness's track shows it, 520 x 522
// canvas), drawn into the cache image at pixel detail: scanned by the map's
// own converter, and stroked by cairo. The difference in time is what the
// converter saves on a picture; bench_map_render compares whole pictures
// with the full drawing.
#include "MapCache.h"
#include "MapGeometry.h"
#include "MapView.h"
#include "OsmMapReader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<OsmWay> extractLines()
{
    OsmMapData data;
    std::string error;
    if (!readOsmMapFile(ROVANTA_SOURCE_DIR "/tests/data/corpus/osm/osm2pgsql__liechtenstein-2013-08-03.osm", data,
                        error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    std::vector<OsmWay> lines;
    for (OsmWay& way : data.ways)
        if (!isOsmAreaFeature(way.feature))
            lines.push_back(std::move(way));
    return lines;
}

void lines(benchmark::State& state, bool scanned)
{
    static const std::vector<OsmWay> ways = extractLines();
    MapCacheKey key;
    key.view.mWidth = 520;
    key.view.mHeight = 522;
    key.view.mZoom = state.range(0) / 100.0;
    key.revision = 0;
    const GeoBox box{47.05, 47.27, 9.47, 9.64};
    const MapView view = groundMapView(key.view, ViewProjection(key.view, box, 0.0));
    const MapDetail detail{kPixelMapDetail.areaStep, kPixelMapDetail.dotBelow, kPixelMapDetail.fastEdges, scanned};
    for (auto _ : state)
        cairo_surface_destroy(MapCache::render(key, [&](cairo_t* cr) { drawMapGeometry(cr, ways, view, detail); }));
    state.counters["ways"] = double(ways.size());
}

void BM_MapLinesScanned(benchmark::State& state)
{
    lines(state, true);
}

void BM_MapLinesCairo(benchmark::State& state)
{
    lines(state, false);
}

} // namespace

BENCHMARK(BM_MapLinesScanned)->Arg(100)->Arg(150)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapLinesCairo)->Arg(100)->Arg(150)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
