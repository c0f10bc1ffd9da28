// Bursts of input through the toolkit's real main loop (GuiEngine::run) in a
// real window: 1,000 queued key presses into a text field (key down, text,
// key up each) and 1,000 queued wheel steps over a list of 100,000 rows, timed
// from the queueing until the queue is empty and a presented frame shows the
// result (counter `frames`: frames presented for the burst). BM_FramesPerKeyPress
// sends one key press as a person does (the release 50 ms after the press) to a
// loop that draws only on demand, and reports the frames presented within
// 300 ms of it (the caret coming on in the field counts too).
// Under an X server (make bench) the windows are X windows; without one,
// SDL's dummy driver.
#include "GuiEngine.h"
#include "GuiFonts.h"
#include "GuiGlobals.h"
#include "GuiListCtrl.h"
#include "GuiTextCtrl.h"
#include "GuiWindow.h"
#include "res.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

namespace {

const int kBurst = 1000;
const int kListRows = 100000;
const int kQuitCode = 77;

class BurstEngine : public GuiEngine
{
public:
    void onFrame(AppWindow* aw) override
    {
        aw->main_window->update(SDL_GetTicks());
        if (!frameNeeded())
            return;
        aw->main_window->render(aw->renderer);
        SDL_RenderPresent(aw->renderer);
        presented.fetch_add(1);
        if (done && done())
            shutdown();
    }
    void onEvent(AppWindow* aw, GuiEvent& ev) override
    {
        if (ev.type != GE_RawSDL || !ev.raw)
            return;
        if (ev.raw->type == SDL_USEREVENT && ev.raw->user.code == kQuitCode) {
            shutdown();
            return;
        }
        requestFrame();
        if (aw && aw->main_window)
            aw->main_window->handleEvent(ev);
    }

    // Runs the loop once more; it ends when `done` holds after a presented frame.
    void runAgain()
    {
        mQuitRequested = false;
        mStopping = false;
        presented = 0;
        run();
    }

    std::function<bool()> done;
    // Read by the thread that times a key press.
    std::atomic<int> presented{0};
};

struct BurstWindow
{
    BurstWindow()
    {
        setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") ? "x11" : "dummy", 1);
        GuiSetDefaultFontMemory(VeraFontData(), VeraFontSize());
        engine = std::make_unique<BurstEngine>();
        aw = engine->createAppWindow(engine.get(), "burst", 40, 40, 420, 320, SDL_WINDOW_SHOWN,
                                     SDL_Color{200, 200, 200, 255});
        MainAppWindow = aw;
        engine->mWindowFocused = true;
    }
    ~BurstWindow()
    {
        MainAppWindow = nullptr;
        engine.reset();
    }

    // The loop throws the first event it polls away; a marker takes that place.
    static void startQueue()
    {
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_StartTextInput();
        push(user(-1));
    }
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    static SDL_Event user(int code)
    {
        SDL_Event e{};
        e.type = SDL_USEREVENT;
        e.user.code = code;
        return e;
    }
    SDL_Event key(Uint32 type) const
    {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = aw->id;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_a;
        e.key.keysym.scancode = SDL_SCANCODE_A;
        return e;
    }
    SDL_Event text() const
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = aw->id;
        std::strcpy(e.text.text, "a");
        return e;
    }
    SDL_Event wheel(int x, int y) const
    {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = aw->id;
        e.wheel.y = -1;
        e.wheel.preciseY = -1.0f;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        return e;
    }
    GuiTextCtrl* addField()
    {
        auto* field = aw->main_window->addChild(
            new GuiTextCtrl(nullptr, 1, 10, 10, 400, 24, SDL_Color{255, 255, 255, 255}, GuiDefaultFace, 0));
        aw->main_window->setFocus(field);
        return field;
    }

    std::unique_ptr<BurstEngine> engine;
    AppWindow* aw = nullptr;
};

using Clock = std::chrono::steady_clock;

void BM_KeyBurst(benchmark::State& state)
{
    BurstWindow w;
    GuiTextCtrl* field = w.addField();
    w.engine->done = [&] { return field->mText.size() == static_cast<size_t>(kBurst); };
    int frames = 0;
    for (auto _ : state) {
        field->setText("");
        BurstWindow::startQueue();
        const auto start = Clock::now();
        for (int i = 0; i < kBurst; ++i) {
            BurstWindow::push(w.key(SDL_KEYDOWN));
            BurstWindow::push(w.text());
            BurstWindow::push(w.key(SDL_KEYUP));
        }
        w.engine->runAgain();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        frames += w.engine->presented;
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_KeyBurst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WheelBurst(benchmark::State& state)
{
    BurstWindow w;
    auto* list = w.aw->main_window->addChild(
        new GuiListCtrl(nullptr, 2, 10, 10, 400, 300, SDL_Color{255, 255, 255, 255}, GuiDefaultFont));
    for (int i = 0; i < kListRows; ++i)
        list->addItem(i, "row " + std::to_string(i));
    w.engine->done = [&] { return list->mScrollY == kBurst * list->mRowHeight; };
    int frames = 0;
    for (auto _ : state) {
        list->scrollToTop();
        BurstWindow::startQueue();
        const auto start = Clock::now();
        for (int i = 0; i < kBurst; ++i)
            BurstWindow::push(w.wheel(200, 150));
        w.engine->runAgain();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        frames += w.engine->presented;
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WheelBurst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FramesPerKeyPress(benchmark::State& state)
{
    BurstWindow w;
    w.addField();
    w.engine->mRenderOnDemand = true;
    int frames = 0;
    for (auto _ : state) {
        int forThisKey = 0;
        // Whatever start-up or the last run left to draw is drawn first.
        BurstWindow::startQueue();
        BurstWindow::push(BurstWindow::user(kQuitCode));
        w.engine->runAgain();

        BurstWindow::startQueue();
        BurstWindow::push(w.key(SDL_KEYDOWN));
        BurstWindow::push(w.text());
        std::thread release([&w, &forThisKey] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            BurstWindow::push(w.key(SDL_KEYUP));
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            // Counted before the quit, whose closing pass draws too.
            forThisKey = w.engine->presented.load();
            BurstWindow::push(BurstWindow::user(kQuitCode));
        });
        w.engine->runAgain();
        release.join();
        frames += forThisKey;
    }
    state.counters["frames_per_key"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FramesPerKeyPress)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
