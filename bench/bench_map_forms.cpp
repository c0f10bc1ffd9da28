// Maps as users get them, each timed next to osmium in the same run:
//   BM_ReadPbf / BM_OsmiumCatOpl   the Liechtenstein extract as .osm.pbf, read
//                                  by the viewer's reader and by
//                                  `osmium cat -f opl FILE.pbf -o /dev/null`
//   BM_ReadGzip, BM_ReadBzip2      the same extract as gzip and bzip2 XML
//   BM_CutRegion / BM_OsmiumExtract  the area around a track cut out of a
//                                  region of 875 shifted copies (over 500 MB
//                                  of PBF), against `osmium extract -b BOX` of
//                                  the same box
//   BM_DrawCutArea, BM_DrawLiechtenstein  the cut, and the whole extract for
//                                  comparison, drawn around the track: the
//                                  cache image at rest (/0) and a frame of a
//                                  moving view (/1)
// Counters: ways kept, nodes held, the peak heap of one read and the
// process's peak resident memory. The files are made once in /tmp.
#include "MapGeometry.h"
#include "MapLabels.h"

#include "bench_map_read.h"

#include <benchmark/benchmark.h>

#include <osmium/io/pbf_input.hpp>
#include <osmium/io/pbf_output.hpp>
#include <osmium/io/reader.hpp>
#include <osmium/io/writer.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/way.hpp>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace
{
const std::string kExtract =
    std::string(ROVANTA_SOURCE_DIR) + "/tests/data/corpus/osm/osm2pgsql__liechtenstein-2013-08-03.osm";
const int kRows = 35;
const int kColumns = 25;
const double kRowStep = 0.25;     // degrees of latitude between copies
const double kColumnStep = 0.2;   // of longitude
const int64_t kIdStep = 10000000000LL;
// A 3 km walk in Vaduz in the copy in the middle of the region.
const OsmBox kTrack{47.135 + 17 * kRowStep, 9.515 + 12 * kColumnStep, 47.150 + 17 * kRowStep,
                    9.530 + 12 * kColumnStep};

bool exists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && info.st_size > 0;
}

long long fileSize(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
}

// Runs a program from PATH; false when it cannot be started or fails.
bool run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const std::string& made(const std::string& path, const std::vector<std::string>& command)
{
    if (!exists(path) && !run(command))
        std::fprintf(stderr, "could not make %s\n", path.c_str());
    return path;
}

const std::string& pbfPath()
{
    static const std::string p = "/tmp/rovanta-bench-liechtenstein.osm.pbf";
    return made(p, {"osmium", "cat", "-O", "-f", "pbf", kExtract, "-o", p});
}

const std::string& gzipPath()
{
    static const std::string p = "/tmp/rovanta-bench-liechtenstein.osm.gz";
    return made(p, {"sh", "-c", "gzip -c " + kExtract + " > " + p});
}

const std::string& bzip2Path()
{
    static const std::string p = "/tmp/rovanta-bench-liechtenstein.osm.bz2";
    return made(p, {"sh", "-c", "bzip2 -c " + kExtract + " > " + p});
}

// The extract's nodes and ways in one buffer each.
void readExtract(osmium::memory::Buffer& nodes, osmium::memory::Buffer& ways)
{
    osmium::io::Reader reader(pbfPath(), osmium::osm_entity_bits::node | osmium::osm_entity_bits::way);
    while (osmium::memory::Buffer buffer = reader.read()) {
        for (const osmium::OSMObject& object : buffer.select<osmium::OSMObject>()) {
            osmium::memory::Buffer& target = object.type() == osmium::item_type::node ? nodes : ways;
            target.add_item(object);
            target.commit();
        }
    }
    reader.close();
}

// A copy of `source` with ids moved by `idOffset` and positions by the offsets.
osmium::memory::Buffer shifted(const osmium::memory::Buffer& source, int64_t idOffset, double dLat, double dLon)
{
    osmium::memory::Buffer copy{source.committed()};
    copy.add_buffer(source);
    copy.commit();
    for (osmium::OSMObject& object : copy.select<osmium::OSMObject>()) {
        object.set_id(object.id() + idOffset);
        if (object.type() == osmium::item_type::node) {
            osmium::Node& node = static_cast<osmium::Node&>(object);
            const osmium::Location l = node.location();
            node.set_location(osmium::Location{l.lon() + dLon, l.lat() + dLat});
        } else {
            for (osmium::NodeRef& ref : static_cast<osmium::Way&>(object).nodes())
                ref.set_ref(ref.ref() + idOffset);
        }
    }
    return copy;
}

// kRows x kColumns shifted copies of the extract, all nodes before all ways,
// as a region extract is sorted.
const std::string& regionPath()
{
    static const std::string path = [] {
        const std::string p = "/tmp/rovanta-bench-region.osm.pbf";
        if (exists(p))
            return p;
        osmium::memory::Buffer nodes{1 << 24, osmium::memory::Buffer::auto_grow::yes};
        osmium::memory::Buffer ways{1 << 24, osmium::memory::Buffer::auto_grow::yes};
        readExtract(nodes, ways);
        osmium::io::Header header;
        header.set("generator", "rovanta bench");
        osmium::io::Writer writer{osmium::io::File{p + ".part", "pbf"}, header, osmium::io::overwrite::allow};
        for (const osmium::memory::Buffer* part : {&nodes, &ways})
            for (int copy = 0; copy < kRows * kColumns; ++copy)
                writer(shifted(*part, copy * kIdStep, (copy / kColumns) * kRowStep, (copy % kColumns) * kColumnStep));
        writer.close();
        std::rename((p + ".part").c_str(), p.c_str());
        return p;
    }();
    return path;
}

void countMemory(benchmark::State& state, size_t peak)
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["max_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

void readMap(benchmark::State& state, const std::string& path, const OsmReadOptions& options = {})
{
    const MapReadFigures read = timeMapReads(state, path, options);
    state.SetBytesProcessed(state.iterations() * fileSize(path));
    state.counters["file_MB"] = fileSize(path) / 1e6;
    state.counters["ways"] = static_cast<double>(read.ways);
    state.counters["nodes_held"] = static_cast<double>(read.nodesHeld);
    countMemory(state, read.peakHeap);
}

void peer(benchmark::State& state, const std::string& path, const std::vector<std::string>& command)
{
    for (auto _ : state)
        if (!run(command)) {
            state.SkipWithError("osmium is not installed or failed");
            break;
        }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

void BM_ReadPbf(benchmark::State& state)
{
    readMap(state, pbfPath());
}

void BM_OsmiumCatOpl(benchmark::State& state)
{
    peer(state, pbfPath(), {"osmium", "cat", "-O", "-f", "opl", pbfPath(), "-o", "/dev/null"});
}

void BM_ReadGzip(benchmark::State& state)
{
    readMap(state, gzipPath());
}

void BM_ReadBzip2(benchmark::State& state)
{
    readMap(state, bzip2Path());
}

void BM_CutRegion(benchmark::State& state)
{
    OsmReadOptions options;
    options.track = kTrack;
    readMap(state, regionPath(), options);
}

std::string boxText(const OsmBox& b)
{
    char text[128];
    std::snprintf(text, sizeof text, "%.7f,%.7f,%.7f,%.7f", b.west, b.south, b.east, b.north);
    return text;
}

void BM_OsmiumExtract(benchmark::State& state)
{
    peer(state, regionPath(),
         {"osmium", "extract", "-O", "-b", boxText(osmAreaAround(kTrack)), regionPath(), "-o",
          "/tmp/rovanta-bench-region-extract.osm.pbf"});
}

// The ways of `map` around the track box on a canvas of 780 x 600: with
// range(0) == 0 the cache image at rest (3 x 3 canvases, geometry and names),
// with 1 a frame of a moving view (one canvas, geometry only).
void drawAround(benchmark::State& state, const OsmMapData& map, const OsmBox& box)
{
    const int width = 780, height = 600;
    const bool atRest = state.range(0) == 0;
    MapView view;
    view.width = width;
    view.height = height;
    view.zoom = 1.0;
    const double lonScale = std::cos((box.south + box.north) / 2 * M_PI / 180.0);
    const double scale = std::min(width / ((box.east - box.west) * lonScale), height / (box.north - box.south));
    view.project = [=](double latitude, double longitude, double& x, double& y) {
        x = width / 2.0 + (longitude - (box.west + box.east) / 2) * lonScale * scale;
        y = height / 2.0 - (latitude - (box.south + box.north) / 2) * scale;
    };
    const int factor = atRest ? 3 : 1;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, factor * width, factor * height);
    for (auto _ : state) {
        cairo_t* cr = cairo_create(surface);
        if (atRest)
            cairo_translate(cr, width, height);
        drawMapGeometry(cr, map.ways, view);
        if (atRest)
            benchmark::DoNotOptimize(drawMapLabels(cr, map.ways, view));
        cairo_destroy(cr);
    }
    cairo_surface_destroy(surface);
    state.counters["ways"] = static_cast<double>(map.ways.size());
}

void BM_DrawCutArea(benchmark::State& state)
{
    OsmReadOptions options;
    options.track = kTrack;
    OsmMapData map;
    std::string error;
    if (!readOsmMapFile(regionPath(), map, error, options))
        state.SkipWithError(error.c_str());
    drawAround(state, map, kTrack);
}

// The whole Liechtenstein map the viewer shows today, around the same walk.
void BM_DrawLiechtenstein(benchmark::State& state)
{
    OsmMapData map;
    std::string error;
    if (!readOsmMapFile(kExtract, map, error))
        state.SkipWithError(error.c_str());
    drawAround(state, map, OsmBox{47.135, 9.515, 47.150, 9.530});
}

} // namespace

BENCHMARK(BM_ReadPbf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OsmiumCatOpl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadGzip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadBzip2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CutRegion)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OsmiumExtract)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DrawCutArea)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawLiechtenstein)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
