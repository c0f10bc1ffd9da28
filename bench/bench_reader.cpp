// Reading generated GPX files of 100,000 and 1,000,000 timed track points
// (12 and 120 MB): the whole reader through AnalyzeXmlFile (the direct pass),
// side by side with gpsbabel reading the same file in the same run; files a
// logger cut short; the libtidy path alone on the same text and each of its
// stages; and hostile files, each refused or read. Every whole read reports
// its peak of heap memory, also as a multiple of the file size, and the heap
// the document keeps per point.
#include "Gpx.h"
#include "GpxAnalyzer.h"
#include "GpxLimits.h"
#include "Track.h"
#include "GpxTidyAllocator.h"
#include "GpxTidySource.h"
#include "cvDebug.h"

#include "bench_heap.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <sys/resource.h>

namespace
{
// A document of points timed one second apart, written once per run.
void writePoints(FILE* file, int points, bool closed)
{
    fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<gpx version=\"1.1\" creator=\"bench_reader\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
          "  <trk>\n    <name>Generated</name>\n    <trkseg>\n",
          file);
    for (int i = 0; i < points; ++i)
    {
        const int second = i % 60, minute = i / 60 % 60, hour = i / 3600 % 24, day = 1 + i / 86400;
        fprintf(file,
                "      <trkpt lat=\"%.7f\" lon=\"%.7f\">\n        <ele>%.1f</ele>\n"
                "        <time>2021-06-%02dT%02d:%02d:%02dZ</time>\n      %s\n",
                47.0 + i * 1e-6, 8.0 + i * 1.5e-6, 400.0 + (i % 500) * 0.5, day, hour, minute, second,
                closed ? "</trkpt>" : "");
    }
    fputs("    </trkseg>\n  </trk>\n</gpx>\n", file);
}

std::string temporaryFile(const std::string& kind)
{
    char name[] = "/tmp/bench_reader_XXXXXX";
    const int fd = mkstemp(name);
    close(fd);
    static std::vector<std::string> made;
    made.push_back(name);
    static const struct Cleanup
    {
        ~Cleanup()
        {
            for (const std::string& path : made)
                unlink(path.c_str());
        }
    } cleanup;
    (void)kind;
    return name;
}

const std::string& documentPath(int points)
{
    static std::map<int, std::string> paths;
    std::string& path = paths[points];
    if (path.empty())
    {
        path = temporaryFile("points");
        FILE* file = fopen(path.c_str(), "w");
        writePoints(file, points, true);
        fclose(file);
    }
    return path;
}

std::string fileText(const std::string& path)
{
    std::string text;
    FILE* file = fopen(path.c_str(), "rb");
    char chunk[1 << 16];
    size_t got = 0;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    fclose(file);
    return text;
}

size_t fileSize(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "rb");
    fseek(file, 0, SEEK_END);
    const long size = ftell(file);
    fclose(file);
    return static_cast<size_t>(size);
}

const std::string& cleanedText()
{
    static const std::string cleaned = [] {
        char* text = TidyBuf(fileText(documentPath(100000)).c_str());
        std::string copy(text);
        delete[] text;
        return copy;
    }();
    return cleaned;
}

struct Quiet
{
    Quiet() { cvSetDebugFilter(0); }
};
const Quiet gQuiet;

// Runs read once per iteration and reports its peak heap, absolute and per
// byte of input, the heap the document keeps (also per point) and the
// program's largest resident size so far. read returns the document, which
// is deleted within the time, as a program that reads and exits would.
template <typename Read> void measureRead(benchmark::State& state, size_t inputSize, Read read)
{
    size_t peak = 0;
    size_t kept = 0;
    long points = 0;
    for (auto _ : state)
    {
        const size_t before = gHeapNow.load();
        gHeapPeak = before;
        Gpx* gpx = read();
        peak = gHeapPeak.load() - before;
        kept = gHeapNow.load() - before;
        points = 0;
        for (int t = 0; gpx && t < gpx->getTrackCount(); ++t)
            points += gpx->getTrack(t)->getWayPointCount();
        delete gpx;
    }
    state.counters["kept_heap_MB"] = static_cast<double>(kept) / (1 << 20);
    if (points > 0)
        state.counters["bytes_per_point"] = static_cast<double>(kept) / static_cast<double>(points);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * inputSize));
    state.counters["input_MB"] = static_cast<double>(inputSize) / (1 << 20);
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["heap_per_input"] = static_cast<double>(peak) / static_cast<double>(inputSize ? inputSize : 1);
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["max_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

void BM_AnalyzeXmlFile(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    const std::string& path = documentPath(points);
    measureRead(state, fileSize(path), [&] {
        Gpx* gpx = AnalyzeXmlFile(path.c_str());
        if (!gpx || gpx->getTrackCount() != 1 || gpx->getTrack(0)->getWayPointCount() != points)
            state.SkipWithError("the document did not read");
        return gpx;
    });
}
BENCHMARK(BM_AnalyzeXmlFile)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// gpsbabel only reading the same file: the yardstick for the direct pass.
void BM_Gpsbabel(benchmark::State& state)
{
    const std::string& path = documentPath(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        const char* argv[] = {"gpsbabel", "-i", "gpx", "-f", path.c_str(), nullptr};
        pid_t child = 0;
        if (posix_spawnp(&child, "gpsbabel", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        {
            state.SkipWithError("gpsbabel is not installed");
            break;
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("gpsbabel failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileSize(path)));
}
BENCHMARK(BM_Gpsbabel)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The libtidy path on the same 100,000 points, as a file that is not
// well-formed takes it.
void BM_LibtidyPath(benchmark::State& state)
{
    const std::string text = fileText(documentPath(100000));
    measureRead(state, text.size(), [&] {
        Gpx* gpx = GpxReadRepaired(text.data(), text.size(), true);
        if (!gpx || gpx->getTrackCount() != 1)
            state.SkipWithError("the document did not read");
        return gpx;
    });
}
BENCHMARK(BM_LibtidyPath)->Unit(benchmark::kMillisecond)->Iterations(3);

// Files a logger cut short, 100,000 points each, through AnalyzeXmlFile: all
// points without </trkpt> and without times, or each with an open <ele>.
void BM_BrokenShapes(benchmark::State& state)
{
    static const char* const kShapes[] = {"<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%d</ele>\n",
                                          "<trkpt lat=\"%.7f\" lon=\"%.7f\"><ele>%d</trkpt>\n"};
    const int points = 100000;
    static std::map<int64_t, std::string> paths;
    std::string& path = paths[state.range(0)];
    if (path.empty())
    {
        path = temporaryFile("broken");
        FILE* file = fopen(path.c_str(), "w");
        fputs("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><trk><name>cut</name><trkseg>\n", file);
        for (int i = 0; i < points; ++i)
            fprintf(file, kShapes[state.range(0)], 47.0 + i * 1e-6, 8.0 + i * 1.5e-6, 400 + i % 500);
        fputs("</trkseg></trk></gpx>\n", file);
        fclose(file);
    }
    measureRead(state, fileSize(path), [&] {
        Gpx* gpx = AnalyzeXmlFile(path.c_str());
        if (!gpx || gpx->getTrackCount() != 1 || gpx->getTrack(0)->getWayPointCount() != points)
            state.SkipWithError("the document did not read whole");
        return gpx;
    });
}
BENCHMARK(BM_BrokenShapes)->ArgName("open_ele")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Hostile files, each read through AnalyzeXmlFile: refused or read, within
// the time and heap the counters show.
enum Hostile
{
    kManyAttributes,  // 100,000 attributes on one element
    kManyAttributesBroken,
    kDeepNesting,     // 200,000 levels
    kDeepNestingBroken,
    kHugeFile,        // 2 GB of repeated points (sparse: it must not be read)
    kEndlessValue,    // one attribute value that never ends, 5 MB
    kRandomBytes,     // 200 MB
    kLongBrokenTrack, // 20,000 points without end tags
};

const std::string& hostilePath(Hostile kind)
{
    static std::map<int, std::string> paths;
    std::string& path = paths[kind];
    if (!path.empty())
        return path;
    path = temporaryFile("hostile");
    FILE* file = fopen(path.c_str(), "w");
    switch (kind)
    {
    case kManyAttributes:
    case kManyAttributesBroken:
        fputs("<gpx><trk ", file);
        for (int i = 0; i < 100000; ++i)
            fprintf(file, "a%d=\"1\" ", i);
        fputs(kind == kManyAttributes ? "/></gpx>" : ">", file);
        break;
    case kDeepNesting:
    case kDeepNestingBroken:
        fputs("<gpx>", file);
        for (int i = 0; i < 200000; ++i)
            fputs("<a>", file);
        for (int i = 0; kind == kDeepNesting && i < 200000; ++i)
            fputs("</a>", file);
        fputs(kind == kDeepNesting ? "</gpx>" : "", file);
        break;
    case kHugeFile:
        writePoints(file, 1000, true);
        ftruncate(fileno(file), static_cast<off_t>(2000) << 20);
        break;
    case kEndlessValue:
    {
        fputs("<gpx><trk name=\"", file);
        const std::string block(1 << 20, 'x');
        for (int i = 0; i < 5; ++i)
            fwrite(block.data(), 1, block.size(), file);
        break;
    }
    case kRandomBytes:
    {
        std::mt19937 random(1);
        std::vector<unsigned char> block(1 << 20);
        for (int i = 0; i < 200; ++i)
        {
            for (unsigned char& c : block)
                c = static_cast<unsigned char>(random());
            fwrite(block.data(), 1, block.size(), file);
        }
        break;
    }
    case kLongBrokenTrack:
        writePoints(file, 20000, false);
        break;
    }
    fclose(file);
    return path;
}

void BM_Hostile(benchmark::State& state)
{
    const std::string& path = hostilePath(static_cast<Hostile>(state.range(0)));
    bool read = false;
    measureRead(state, fileSize(path), [&] {
        Gpx* gpx = AnalyzeXmlFile(path.c_str());
        read = gpx != nullptr;
        return gpx;
    });
    state.counters["read"] = read ? 1 : 0;
}
BENCHMARK(BM_Hostile)
    ->ArgName("case")
    ->DenseRange(kManyAttributes, kLongBrokenTrack)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The stages of the libtidy path on the 100,000 points.
void BM_TidyParse(benchmark::State& state)
{
    const std::string text = fileText(documentPath(100000));
    for (auto _ : state)
    {
        GpxTidyAllocator allocator;
        TidyDoc doc = tidyCreateWithAllocator(allocator.get());
        SetTidyDefaults(doc);
        // Through the same guarded input the reader gives libtidy.
        GpxTidySource source(text.data(), text.size(), reinterpret_cast<uintptr_t>(__builtin_frame_address(0)),
                             GpxTidyTimeBudget(text.size()));
        benchmark::DoNotOptimize(tidyParseSource(doc, source.get()));
        state.PauseTiming();
        tidyRelease(doc);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TidyParse)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TidyBuf(benchmark::State& state)
{
    const std::string text = fileText(documentPath(100000));
    for (auto _ : state)
        delete[] TidyBuf(text.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TidyBuf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MxmlLoad(benchmark::State& state)
{
    const std::string& cleaned = cleanedText();
    for (auto _ : state)
    {
        mxml_node_t* top = mxmlNewElement(MXML_NO_PARENT, "document");
        mxmlLoadString(top, cleaned.c_str(), MXML_OPAQUE_CALLBACK);
        state.PauseTiming();
        mxmlDelete(top);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * cleaned.size()));
}
BENCHMARK(BM_MxmlLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Walk(benchmark::State& state)
{
    mxml_node_t* top = mxmlNewElement(MXML_NO_PARENT, "document");
    mxmlLoadString(top, cleanedText().c_str(), MXML_OPAQUE_CALLBACK);
    mxml_node_t* gpxNode = mxmlFindElement(top, top, "gpx", nullptr, nullptr, MXML_DESCEND);
    for (auto _ : state)
    {
        Gpx* gpx = new Gpx();
        AnalyzeTracks(gpx, gpxNode);
        AnalyzeRoutes(gpx, gpxNode);
        AnalyzeWaypoints(gpx, gpxNode);
        state.PauseTiming();
        delete gpx;
        state.ResumeTiming();
    }
    mxmlDelete(top);
}
BENCHMARK(BM_Walk)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

BENCHMARK_MAIN();
