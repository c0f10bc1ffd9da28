// The list with 1,000 and 100,000 rows on SDL's software renderer: filling it
// (rows added, then the one measuring pass of the first layout), and the time
// per frame while scrolling by the wheel and by dragging the thumb. Only visible
// rows are drawn and the widest row is measured once, so the frame figures do
// not grow with the row count. Needs an X display (tools/with-xvfb.sh).
#include "GuiFonts.h"
#include "GuiListCtrl.h"
#include "GuiTextureRetire.h"
#include "GuiWindow.h"

#include "bench_gui_engine.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

namespace {

const SDL_Color kWhite{255, 255, 255, 255};

// A software renderer over a surface: the drawing cost alone, no presenting.
struct Canvas
{
    Canvas() : surface(SDL_CreateRGBSurfaceWithFormat(0, 400, 400, 32, SDL_PIXELFORMAT_RGBA8888)),
               renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr)
    {
    }
    ~Canvas()
    {
        if (renderer) {
            OnRendererDestroyed(renderer);
            SDL_DestroyRenderer(renderer);
        }
        if (surface)
            SDL_FreeSurface(surface);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

struct FilledList
{
    explicit FilledList(int rows) : window(nullptr, -1, 0, 0, 400, 400, kWhite)
    {
        list = window.addChild(new GuiListCtrl(&window, 1, 0, 0, 300, 380, kWhite, GuiDefaultFont));
        for (int i = 0; i < rows; ++i)
            list->addItem(i, "/home/user/tracks/2026/track-" + std::to_string(i) + ".gpx");
        list->updateScrollbarsLayout();
    }
    GuiWindow window;
    GuiListCtrl* list;
};

SDL_Event wheel(int dy)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = dy;
    e.wheel.mouseX = 50;
    e.wheel.mouseY = 50;
    return e;
}

SDL_Event mouse(Uint32 type, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

void send(GuiWindow& window, const SDL_Event& e)
{
    GuiEvent ev;
    ev.raw = &e;
    window.handleEvent(ev);
}

void BM_ListFill(benchmark::State& state)
{
    benchgui::engine();
    for (auto _ : state) {
        FilledList filled(static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(filled.list->mVScroll.thumb);
    }
}

void BM_ListWheelFrame(benchmark::State& state)
{
    benchgui::engine();
    Canvas canvas;
    FilledList filled(static_cast<int>(state.range(0)));
    int step = -1;
    int frames = 0;
    for (auto _ : state) {
        // Down to the end and back up again, one notch per frame.
        if (filled.list->mScrollY >= filled.list->mRowHeight * (filled.list->itemCount() - 20))
            step = 1;
        else if (filled.list->mScrollY == 0)
            step = -1;
        send(filled.window, wheel(step));
        filled.list->render(canvas.renderer);
        SDL_RenderFlush(canvas.renderer);
        if (++frames % 3 == 0)
            GuiRetireFrameEnd(canvas.renderer);
    }
}

void BM_ListDragFrame(benchmark::State& state)
{
    benchgui::engine();
    Canvas canvas;
    FilledList filled(static_cast<int>(state.range(0)));
    GuiListCtrl* list = filled.list;
    const int barX = list->mVScroll.track.x + 5;
    send(filled.window, mouse(SDL_MOUSEBUTTONDOWN, barX, list->mVScroll.thumb.y + 2));
    int y = list->mVScroll.thumb.y + 2;
    int dy = 3;
    int frames = 0;
    for (auto _ : state) {
        y += dy;
        if (y > 378 || y < 2)
            dy = -dy;
        send(filled.window, mouse(SDL_MOUSEMOTION, barX, y));
        list->render(canvas.renderer);
        SDL_RenderFlush(canvas.renderer);
        if (++frames % 3 == 0)
            GuiRetireFrameEnd(canvas.renderer);
    }
    send(filled.window, mouse(SDL_MOUSEBUTTONUP, barX, y));
}

BENCHMARK(BM_ListFill)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListWheelFrame)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListDragFrame)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchgui::runBenchmarks(argc, argv);
}
