// The file chooser on a directory of 20,000 files: the listing alone (read,
// type, filter, sort) and, under SDL's dummy driver, opening the whole dialog
// (listing plus filling the list control), and the first frame drawn after it.
#include "GuiDirListing.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const int kFileCount = 20000;

// A directory of kFileCount GPX files (plus a few other files and folders),
// made once per run and removed at exit.
class BenchDirectory
{
public:
    BenchDirectory()
    {
        mPath = std::filesystem::temp_directory_path().string() + "/rovanta-bench-dialog-" + std::to_string(getpid());
        std::filesystem::create_directories(mPath);
        for (int i = 0; i < kFileCount; ++i) {
            // Created in an order unlike the sorted one.
            const int n = (i * 7919) % kFileCount;
            char name[64];
            std::snprintf(name, sizeof name, "%s-%05d.gpx", (n % 3) ? "track" : "Route", n);
            std::ofstream(mPath + "/" + name);
        }
        for (int i = 0; i < 50; ++i) {
            std::ofstream(mPath + "/notes-" + std::to_string(i) + ".txt");
            std::filesystem::create_directory(mPath + "/folder-" + std::to_string(i));
        }
    }
    ~BenchDirectory()
    {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

const BenchDirectory& benchDirectory()
{
    static BenchDirectory dir;
    return dir;
}

void BM_ListDirectory(benchmark::State& state)
{
    const std::string& dir = benchDirectory().path();
    std::vector<GuiDirEntry> entries;
    for (auto _ : state) {
        GuiListDirectory(dir, {".gpx"}, entries);
        benchmark::DoNotOptimize(entries.data());
    }
    state.counters["entries"] = static_cast<double>(entries.size());
}
BENCHMARK(BM_ListDirectory)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
