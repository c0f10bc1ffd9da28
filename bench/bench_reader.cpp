// Reading a generated GPX of 100,000 timed track points (about 12 MB):
// the whole reader through AnalyzeXmlFile, and each of its stages alone
// (pre-scan, libtidy's parse, clean-up and save, Mini-XML's load, the walk),
// with the peak of heap memory one whole read takes.
#include "Gpx.h"
#include "GpxAnalyzer.h"
#include "GpxLimits.h"
#include "GpxTidyAllocator.h"
#include "GpxTidySource.h"
#include "cvDebug.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <sys/resource.h>

// Heap accounting for the whole program: every allocation goes through here,
// libtidy's and Mini-XML's included.
namespace
{
std::atomic<size_t> gHeapNow{0};
std::atomic<size_t> gHeapPeak{0};

void* counted(void* block)
{
    if (block)
    {
        const size_t now = gHeapNow += malloc_usable_size(block);
        size_t peak = gHeapPeak.load();
        while (now > peak && !gHeapPeak.compare_exchange_weak(peak, now))
        {
        }
    }
    return block;
}
} // namespace

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);
extern "C" void* __libc_memalign(size_t, size_t);

extern "C" void* malloc(size_t size) { return counted(__libc_malloc(size)); }
extern "C" void* calloc(size_t count, size_t size) { return counted(__libc_calloc(count, size)); }
extern "C" void free(void* block)
{
    if (block)
        gHeapNow -= malloc_usable_size(block);
    __libc_free(block);
}
extern "C" void* realloc(void* block, size_t size)
{
    const size_t old = block ? malloc_usable_size(block) : 0;
    void* moved = __libc_realloc(block, size);
    if (moved || size == 0)
        gHeapNow -= old;
    return moved ? counted(moved) : nullptr;
}
extern "C" void* memalign(size_t alignment, size_t size) { return counted(__libc_memalign(alignment, size)); }
extern "C" void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }
extern "C" int posix_memalign(void** out, size_t alignment, size_t size)
{
    void* block = memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *out = block;
    return 0;
}

namespace
{
constexpr int kPoints = 100000;

// The document, written once per run into a temporary file.
const std::string& documentPath()
{
    static const std::string path = [] {
        char name[] = "/tmp/bench_reader_XXXXXX";
        const int fd = mkstemp(name);
        FILE* file = fdopen(fd, "w");
        fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<gpx version=\"1.1\" creator=\"bench_reader\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
              "  <trk>\n    <name>Generated</name>\n    <trkseg>\n",
              file);
        for (int i = 0; i < kPoints; ++i)
        {
            const int second = i % 60, minute = i / 60 % 60, hour = i / 3600 % 24, day = 1 + i / 86400;
            fprintf(file,
                    "      <trkpt lat=\"%.7f\" lon=\"%.7f\">\n        <ele>%.1f</ele>\n"
                    "        <time>2021-06-%02dT%02d:%02d:%02dZ</time>\n      </trkpt>\n",
                    47.0 + i * 1e-6, 8.0 + i * 1.5e-6, 400.0 + (i % 500) * 0.5, day, hour, minute, second);
        }
        fputs("    </trkseg>\n  </trk>\n</gpx>\n", file);
        fclose(file);
        return std::string(name);
    }();
    return path;
}

std::string documentText()
{
    std::string text;
    FILE* file = fopen(documentPath().c_str(), "rb");
    char chunk[1 << 16];
    size_t got = 0;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    fclose(file);
    return text;
}

const std::string& cleanedText()
{
    static const std::string cleaned = [] {
        char* text = TidyBuf(documentText().c_str());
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

void BM_AnalyzeXmlFile(benchmark::State& state)
{
    const std::string& path = documentPath();
    const size_t size = documentText().size();
    size_t peak = 0;
    for (auto _ : state)
    {
        const size_t before = gHeapNow.load();
        gHeapPeak = before;
        Gpx* gpx = AnalyzeXmlFile(path.c_str());
        peak = gHeapPeak.load() - before;
        if (!gpx || gpx->getTrackCount() != 1)
            state.SkipWithError("the document did not read");
        delete gpx;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["input_MB"] = static_cast<double>(size) / (1 << 20);
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
    struct rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["max_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_AnalyzeXmlFile)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TidyParse(benchmark::State& state)
{
    const std::string text = documentText();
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
BENCHMARK(BM_TidyParse)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TidyCleanAndSave(benchmark::State& state)
{
    const std::string text = documentText();
    for (auto _ : state)
    {
        state.PauseTiming();
        GpxTidyAllocator allocator;
        TidyDoc doc = tidyCreateWithAllocator(allocator.get());
        SetTidyDefaults(doc);
        tidyParseString(doc, text.c_str());
        state.ResumeTiming();
        tidyCleanAndRepair(doc);
        uint size = 1;
        char probe[2];
        tidySaveString(doc, probe, &size);
        char* buffer = new char[size + 1];
        tidySaveString(doc, buffer, &size);
        state.PauseTiming();
        delete[] buffer;
        tidyRelease(doc);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TidyCleanAndSave)->Unit(benchmark::kMillisecond)->Iterations(5);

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
BENCHMARK(BM_MxmlLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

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
BENCHMARK(BM_Walk)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace

BENCHMARK_MAIN();
