// Loading OSM maps with the viewer's line scanner: the largest real extract of
// the test corpus (Liechtenstein, 13.5 MB) and a file four times its size made
// from it (shifted copies with new ids), with throughput, the peak heap of one
// load and the heap the kept ways hold afterwards.
#include "OsmMapReader.h"

#include "bench_heap.h"
#include "bench_osm_copies.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace
{
const std::string& fourTimesPath()
{
    static const std::string path = osmCopiesFile("/tmp/rovanta-bench-osm-x4.osm", 4);
    return path;
}

long long fileSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return static_cast<long long>(in.tellg());
}

void loadMap(benchmark::State& state, const std::string& path)
{
    const long long bytes = fileSize(path);
    size_t ways = 0, peak = 0, kept = 0;
    for (auto _ : state) {
        const size_t before = heapNow();
        resetHeapPeak();
        OsmMapData map;
        std::string error;
        if (!readOsmMapFile(path, map, error))
            state.SkipWithError(error.c_str());
        ways = map.ways.size();
        peak = heapPeak() - before;
        kept = heapNow() - before;
        benchmark::DoNotOptimize(map);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["ways"] = static_cast<double>(ways);
    state.counters["file_MB"] = bytes / 1e6;
    state.counters["peak_heap_MB"] = peak / 1e6;
    state.counters["kept_heap_MB"] = kept / 1e6;
}

void BM_LoadLiechtenstein(benchmark::State& state)
{
    loadMap(state, kExtract);
}

void BM_LoadFourTimes(benchmark::State& state)
{
    loadMap(state, fourTimesPath());
}

} // namespace

BENCHMARK(BM_LoadLiechtenstein)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFourTimes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
