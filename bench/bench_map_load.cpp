// Loading OSM maps with the viewer's line scanner: the largest real extract of
// the test corpus (Liechtenstein, 13.5 MB), a file four times its size made
// from it (shifted copies with new ids), and 300 MB without a line break (the
// time must grow with the size, not its square), with throughput, the peak
// heap of one load and the heap the kept ways hold afterwards.
#include "bench_map_read.h"
#include "osm_region.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace
{
const std::string kExtract =
    std::string(ROVANTA_SOURCE_DIR) + "/tests/data/corpus/osm/osm2pgsql__liechtenstein-2013-08-03.osm";

const std::string& fourTimesPath()
{
    static const std::string path = [] {
        const std::string p = "/tmp/rovanta-bench-osm-x4.osm";
        testsupport::writeOsmRegion(kExtract, p, 4, 0.25);
        return p;
    }();
    return path;
}

const std::string& longLinePath()
{
    static const std::string path = [] {
        const std::string p = "/tmp/rovanta-bench-osm-long-line.osm";
        std::ofstream out(p, std::ios::binary);
        out << "<osm version=\"0.6\">\n";
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 300; ++i)
            out << block;
        return p;
    }();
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
    const MapReadFigures read = timeMapReads(state, path);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["ways"] = static_cast<double>(read.ways);
    state.counters["file_MB"] = bytes / 1e6;
    state.counters["peak_heap_MB"] = read.peakHeap / 1e6;
    state.counters["kept_heap_MB"] = read.keptHeap / 1e6;
}

void BM_LoadLiechtenstein(benchmark::State& state)
{
    loadMap(state, kExtract);
}

void BM_LoadFourTimes(benchmark::State& state)
{
    loadMap(state, fourTimesPath());
}

void BM_LoadLongLine(benchmark::State& state)
{
    loadMap(state, longLinePath());
}

} // namespace

BENCHMARK(BM_LoadLiechtenstein)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFourTimes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLongLine)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
