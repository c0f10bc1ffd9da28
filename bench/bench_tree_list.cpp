// The tree list with 1,000 and with 100,000 rows: the time to fill it, and the
// time per frame while scrolling by the wheel and while dragging the thumb:
// the tree's own share (event and drawing into a surface, no X server), and
// whole frames in a window on SDL's software and accelerated (OpenGL) renderers.
// The shown rows are precomputed, so the frame figures should not depend on the
// row count. The window benchmarks need an X display (tools/with-xvfb.sh).
#include "GuiEngine.h"
#include "GuiFonts.h"
#include "GuiTextureRetire.h"
#include "GuiTreeListCtrl.h"
#include "GuiWindow.h"

#include "bench_gui_engine.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

namespace {

using benchgui::engine;

const SDL_Color kWhite{255, 255, 255, 255};
const int kWindowW = 420;
const int kWindowH = 620;
// Rows come in groups: a root and its children, all expanded.
const int kGroupSize = 100;

void fillTree(GuiTreeListCtrl& tree, int rows)
{
    tree.addColumn("Parameter", 220);
    tree.addColumn("Value", 160);
    int group = -1;
    for (int i = 0; i < rows; ++i) {
        if (i % kGroupSize == 0)
            group = tree.addItem(-1, i, {"Group " + std::to_string(i / kGroupSize)});
        else
            tree.addItem(group, i, {"Figure " + std::to_string(i), std::to_string(i % 977) + ".5 km"});
    }
}

void BM_TreeFill(benchmark::State& state)
{
    engine();
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        GuiTreeListCtrl tree(nullptr, 1, 0, 0, kWindowW, kWindowH, kWhite, GuiDefaultFont);
        fillTree(tree, rows);
        benchmark::DoNotOptimize(tree.mVisibleOrder.data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// One raw event routed through the window, as the application forwards it.
void route(GuiWindow* window, const SDL_Event& e)
{
    GuiEvent ev;
    ev.raw = &e;
    window->handleEvent(ev);
}

SDL_Event wheelEvent(int dy)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = dy;
    e.wheel.mouseX = kWindowW / 2;
    e.wheel.mouseY = kWindowH / 2;
    return e;
}

SDL_Event mouseEvent(Uint32 type, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

enum class Scroll { Wheel, Thumb };

// Makes each frame's event: the wheel goes three rows a notch, the dragged
// mouse seven pixels a frame; both turn round at the ends, so every frame
// moves the view.
class ScrollDriver
{
public:
    ScrollDriver(const GuiTreeListCtrl& tree, Scroll how)
        : mTree(tree), mHow(how), mX(tree.mVScroll.track.x + tree.mVScroll.track.w / 2),
          mY(tree.mVScroll.thumb.y + tree.mVScroll.thumb.h / 2), mStep(how == Scroll::Wheel ? -3 : 7),
          mMax(static_cast<int>(tree.mVisibleOrder.size()) * tree.mRowHeight - tree.mVScroll.track.h)
    {
    }
    // The press that starts a drag; none for the wheel.
    bool press(SDL_Event& e) const
    {
        e = mouseEvent(SDL_MOUSEBUTTONDOWN, mX, mY);
        return mHow == Scroll::Thumb;
    }
    SDL_Event release() const { return mouseEvent(SDL_MOUSEBUTTONUP, mX, mY); }
    SDL_Event next()
    {
        mBefore = mTree.mScrollY;
        if (mHow == Scroll::Wheel)
            return wheelEvent(mStep);
        mY += mStep;
        return mouseEvent(SDL_MOUSEMOTION, mX, mY);
    }
    void turnAtTheEnds()
    {
        const int now = mTree.mScrollY;
        if (now == mBefore || now == 0 || now == mMax)
            mStep = -mStep;
    }

private:
    const GuiTreeListCtrl& mTree;
    Scroll mHow;
    int mX;
    int mY;
    int mStep;
    int mMax;
    int mBefore = 0;
};

// Frames in a real window: the event routed through it, then update, render
// and present as the application's onFrame does.
void windowFrames(benchmark::State& state, const char* driver, Scroll how)
{
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    AppWindow* aw = nullptr;
    try {
        aw = engine().createAppWindow(&engine(), "bench", 0, 0, kWindowW, kWindowH, SDL_WINDOW_SHOWN, kWhite);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(aw->renderer, &info);
    GuiWindow* window = aw->main_window;
    auto* tree = window->addChild(new GuiTreeListCtrl(nullptr, 1, 0, 0, kWindowW, kWindowH, kWhite, GuiDefaultFont));
    fillTree(*tree, static_cast<int>(state.range(0)));
    state.SetLabel(std::string(info.name) + ", " + std::to_string(tree->mVisibleOrder.size()) + " rows");
    ScrollDriver scroll(*tree, how);
    SDL_Event e;
    if (scroll.press(e))
        route(window, e);
    for (auto _ : state) {
        route(window, scroll.next());
        scroll.turnAtTheEnds();
        window->update(SDL_GetTicks());
        window->render(aw->renderer);
        SDL_RenderPresent(aw->renderer);
        GuiRetireFrameEnd(aw->renderer);
    }
    route(window, scroll.release());
    engine().destroyWindow(aw->id);
}

// The tree's own share of a frame, without a window or the X server: the event
// handed to the tree, which then draws into a surface with SDL's software renderer.
void surfaceFrames(benchmark::State& state, Scroll how)
{
    engine();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWindowW, kWindowH, 32, SDL_PIXELFORMAT_RGBA8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    {
        GuiTreeListCtrl tree(nullptr, 1, 0, 0, kWindowW, kWindowH, kWhite, GuiDefaultFont);
        fillTree(tree, static_cast<int>(state.range(0)));
        state.SetLabel(std::to_string(tree.mVisibleOrder.size()) + " rows");
        ScrollDriver scroll(tree, how);
        SDL_Event e;
        GuiEvent ev;
        ev.raw = &e;
        if (scroll.press(e))
            tree.handleEvent(ev);
        for (auto _ : state) {
            e = scroll.next();
            tree.handleEvent(ev);
            scroll.turnAtTheEnds();
            tree.render(renderer);
            SDL_RenderFlush(renderer);
            GuiRetireFrameEnd(renderer);
        }
    }
    OnRendererDestroyed(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

void BM_WheelSurface(benchmark::State& state) { surfaceFrames(state, Scroll::Wheel); }
void BM_ThumbDragSurface(benchmark::State& state) { surfaceFrames(state, Scroll::Thumb); }
void BM_WheelSoftware(benchmark::State& state) { windowFrames(state, "software", Scroll::Wheel); }
void BM_WheelOpenGL(benchmark::State& state) { windowFrames(state, "opengl", Scroll::Wheel); }
void BM_ThumbDragSoftware(benchmark::State& state) { windowFrames(state, "software", Scroll::Thumb); }
void BM_ThumbDragOpenGL(benchmark::State& state) { windowFrames(state, "opengl", Scroll::Thumb); }

BENCHMARK(BM_TreeFill)->ArgName("rows")->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WheelSurface)->ArgName("rows")->Arg(1000)->Arg(100000)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThumbDragSurface)->ArgName("rows")->Arg(1000)->Arg(100000)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WheelSoftware)->ArgName("rows")->Arg(1000)->Arg(100000)->Iterations(600)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_WheelOpenGL)->ArgName("rows")->Arg(1000)->Arg(100000)->Iterations(600)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ThumbDragSoftware)->ArgName("rows")->Arg(1000)->Arg(100000)->Iterations(600)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ThumbDragOpenGL)->ArgName("rows")->Arg(1000)->Arg(100000)->Iterations(600)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchgui::runBenchmarks(argc, argv);
}
