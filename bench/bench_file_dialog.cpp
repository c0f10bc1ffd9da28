// The file chooser on a directory of 20,000 files: the listing alone (read,
// type, filter, sort) and, under SDL's dummy driver, opening the whole dialog
// (listing plus filling the list control), and the first frame drawn after it.
#include "GuiDirListing.h"
#include "GuiOpenFileDialog.h"
#include "GuiWindow.h"
#include "bench_gui_engine.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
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

AppWindow* openDialog()
{
    GuiEngine& engine = benchgui::engine();
    return engine.createAppDialogAs<GuiOpenFileDialog>(&engine, "Open GPX", SDL_WINDOWPOS_CENTERED,
                                                       SDL_WINDOWPOS_CENTERED, 560, 460, benchDirectory().path(),
                                                       std::vector<std::string>{".gpx"});
}

// Construction: canonical path, listing, and 20,000 rows into the list control.
void BM_OpenFileDialog(benchmark::State& state)
{
    benchDirectory();
    size_t rows = 0;
    for (auto _ : state) {
        AppWindow* aw = openDialog();
        state.PauseTiming();
        rows = static_cast<GuiFileDialog*>(aw->main_window)->mEntries.size();
        benchgui::engine().destroyWindow(aw->id);
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_OpenFileDialog)->Unit(benchmark::kMillisecond);

// The first frame after opening: the list measures every row once for its
// scroll layout, then draws the visible rows.
void BM_FirstFrame(benchmark::State& state)
{
    benchDirectory();
    for (auto _ : state) {
        state.PauseTiming();
        AppWindow* aw = openDialog();
        state.ResumeTiming();
        aw->main_window->render(aw->renderer);
        SDL_RenderPresent(aw->renderer);
        state.PauseTiming();
        benchgui::engine().destroyWindow(aw->id);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond);

// Every later frame of the open dialog.
void BM_LaterFrame(benchmark::State& state)
{
    benchDirectory();
    AppWindow* aw = openDialog();
    aw->main_window->render(aw->renderer);
    for (auto _ : state) {
        aw->main_window->render(aw->renderer);
        SDL_RenderPresent(aw->renderer);
    }
    benchgui::engine().destroyWindow(aw->id);
}
BENCHMARK(BM_LaterFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Headless and the same on every machine: the dummy driver's software renderer.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    return benchgui::runBenchmarks(argc, argv);
}
