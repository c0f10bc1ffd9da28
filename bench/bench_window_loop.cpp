// Costs of the toolkit's event path: routing through a window of 60 children,
// a whole engine hand-out (routeEvent -> onEvent -> handleEvent), and pulling
// a burst of 50 mouse motions out of SDL's queue as one event.
#include "GuiEngine.h"
#include "GuiWindow.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <unistd.h>

namespace {
class Cell : public GuiObject
{
public:
    Cell(int x, int y) : GuiObject(nullptr, -1, x, y, 60, 30, SDL_Color{120, 120, 120, 255}) {}
    void handleEvent(GuiEvent&) override { ++received; }
    long received = 0;
};

void fillGrid(GuiWindow& window)
{
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 6; ++col)
            window.addChild(new Cell(10 + col * 70, 10 + row * 40));
}

SDL_Event motion(Uint32 windowId, int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Starts SDL headless with the run-time data directory (its font) at hand.
class BenchEngine : public GuiEngine
{
public:
    static bool prepare()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        return chdir(ROVANTA_BUILD_DIR) == 0;
    }

    void onFrame(AppWindow*) override {}
    void onEvent(AppWindow* aw, GuiEvent& ev) override
    {
        if (ev.type == GE_RawSDL && aw->main_window)
            aw->main_window->handleEvent(ev);
    }
};

void BM_WindowRoutesMotion(benchmark::State& state)
{
    GuiWindow window(nullptr, -1, 0, 0, 450, 420, SDL_Color{0, 0, 0, 255});
    fillGrid(window);
    int i = 0;
    for (auto _ : state) {
        // Sweeps over cells and gaps, so hover changes on most events.
        SDL_Event e = motion(0, (i * 37) % 450, (i * 53) % 420);
        GuiEvent ev;
        ev.raw = &e;
        window.handleEvent(ev);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WindowRoutesMotion);

void BM_EngineRoutesEventToWindow(benchmark::State& state)
{
    BenchEngine::prepare();
    BenchEngine engine;
    AppWindow* aw = engine.createAppWindow(&engine, "bench", 0, 0, 450, 420, SDL_WINDOW_HIDDEN,
                                           SDL_Color{0, 0, 0, 255});
    fillGrid(*aw->main_window);
    int i = 0;
    for (auto _ : state) {
        SDL_Event e = motion(aw->id, (i * 37) % 450, (i * 53) % 420);
        engine.routeEvent(e);
        engine.processDestroyRequests();
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineRoutesEventToWindow);

void BM_PollMergesFiftyMotions(benchmark::State& state)
{
    BenchEngine::prepare();
    BenchEngine engine;
    AppWindow* aw = engine.createAppWindow(&engine, "bench", 0, 0, 450, 420, SDL_WINDOW_HIDDEN,
                                           SDL_Color{0, 0, 0, 255});
    for (auto _ : state) {
        state.PauseTiming();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (int i = 0; i < 50; ++i) {
            SDL_Event e = motion(aw->id, i, i);
            SDL_PushEvent(&e);
        }
        state.ResumeTiming();
        SDL_Event ev;
        benchmark::DoNotOptimize(engine.pollEvent(ev));
    }
}
BENCHMARK(BM_PollMergesFiftyMotions);
} // namespace

BENCHMARK_MAIN();
