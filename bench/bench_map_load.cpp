// Loading OSM maps with the viewer's line scanner: the largest real extract of
// the test corpus (Liechtenstein, 13.5 MB) and a file four times its size made
// from it (shifted copies with new ids), with throughput, the peak heap of one
// load and the heap the kept ways hold afterwards.
#include "OsmMapReader.h"

#include "bench_heap.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
const std::string kExtract =
    std::string(ROVANTA_SOURCE_DIR) + "/tests/data/corpus/osm/osm2pgsql__liechtenstein-2013-08-03.osm";

// The elements of the extract with every id shifted by `idOffset` and every
// latitude by `latOffset` degrees, without the document's head and end.
std::string shiftedCopy(const std::string& text, long long idOffset, double latOffset)
{
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find("<?xml") != std::string::npos || line.find("<osm") != std::string::npos ||
            line.find("</osm>") != std::string::npos || line.find("<bounds") != std::string::npos)
            continue;
        for (const char* attr : {" id=\"", " ref=\"", " lat=\""}) {
            const size_t at = line.find(attr);
            if (at == std::string::npos)
                continue;
            const size_t start = at + std::char_traits<char>::length(attr);
            const size_t end = line.find('"', start);
            const std::string value = line.substr(start, end - start);
            std::string replaced;
            if (attr[1] == 'l') {
                std::ostringstream num;
                num.precision(10);
                num << std::stod(value) + latOffset;
                replaced = num.str();
            } else {
                replaced = std::to_string(std::stoll(value) + idOffset);
            }
            line.replace(start, end - start, replaced);
        }
        out += line;
        out += '\n';
    }
    return out;
}

const std::string& fourTimesPath()
{
    static const std::string path = [] {
        std::ifstream in(kExtract, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        const std::string text = all.str();
        const std::string p = "/tmp/rovanta-bench-osm-x4.osm";
        std::ofstream out(p, std::ios::binary);
        out << "<?xml version='1.0' encoding='UTF-8'?>\n<osm version=\"0.6\" generator=\"bench\">\n";
        for (int copy = 0; copy < 4; ++copy)
            out << shiftedCopy(text, copy * 100000000000LL, copy * 0.25);
        out << "</osm>\n";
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
