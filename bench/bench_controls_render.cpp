// Frame time of a window with 60 controls (buttons, toggles, check boxes,
// labels, image buttons), with and without the render cache, on SDL's software
// renderer and on the accelerated (OpenGL) renderer. Each frame invalidates one
// button, as hovering and clicking do. Needs an X display (tools/with-xvfb.sh).
#include "GuiButton.h"
#include "GuiCheckBox.h"
#include "GuiEngine.h"
#include "GuiImageButton.h"
#include "GuiLabel.h"
#include "GuiWindow.h"

#include "bench_gui_engine.h"
#include "GuiFonts.h"
#include "GuiTextureRetire.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using benchgui::engine;

// Opens a window for each run, fills it with a fixed grid of controls, then times update, render
// and present while the buttons take turns being invalidated. The benchmark argument arrives as
// the cache switch and the driver name as an SDL hint, so both renderers go through the same loop.
// The window belongs to the shared benchgui engine, which outlives the single runs and is torn
// down by runBenchmarks.
const SDL_Color kGrey{200, 200, 200, 255};

// 60 controls in a 12 x 5 grid; returns the buttons that frames invalidate.
std::vector<GuiButton*> fillWindow(AppWindow* aw)
{
    GuiWindow* w = aw->main_window;
    std::vector<GuiButton*> buttons;
    for (int i = 0; i < 60; ++i) {
        // Column from the remainder, row from the quotient: i = 7 gives column 2, row 1, so x =
        // 310 and y = 55.
        const int x = 10 + (i % 5) * 150;
        const int y = 10 + (i / 5) * 45;
        const std::string text = "Control " + std::to_string(i);
        switch (i % 5) {
        case 0:
            buttons.push_back(w->addChild(new GuiButton(w, i, x, y, 140, 32, kGrey, text, GuiDefaultFont, 0)));
            break;
        case 1:
            buttons.push_back(
                w->addChild(new GuiButton(w, i, x, y, 140, 32, kGrey, text, GuiDefaultFont, GUI_BUTTON_TOGGLE)));
            break;
        case 2:
            w->addChild(new GuiCheckBox(w, i, x, y, 140, 20, kGrey, text, GuiDefaultFont, 0));
            break;
        case 3:
            w->addChild(new GuiLabel(w, i, x, y, 140, 32, kGrey, "/home/user/tracks/" + text + ".gpx", GuiDefaultFont,
                                     GUI_LABEL_ELIDE_PATH));
            break;
        default:
            w->addChild(new GuiImageButton(w, i, x, y, 40, 40, kGrey, aw->renderer, 0));
            break;
        }
    }
    return buttons;
}

void renderControls(benchmark::State& state, const char* driver, bool cache)
{
    // SDL reads this hint when a renderer is created, so it has to be set before the window is
    // made.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    AppWindow* aw = nullptr;
    try {
        aw = engine().createAppWindow(&engine(), "bench", 0, 0, 780, 560, SDL_WINDOW_SHOWN, kGrey);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(aw->renderer, &info);
    // The hint is only a preference, so the label names the renderer SDL really chose.
    state.SetLabel(std::string(info.name) + (cache ? ", cache on" : ", cache off"));
    GuiWindow* window = aw->main_window;
    window->setRenderCacheEnabled(cache);
    std::vector<GuiButton*> buttons = fillWindow(aw);
    size_t next = 0;
    for (auto _ : state) {
        // Cases 0 and 1 of the grid yield 24 buttons, so frame 24 returns to the first one and
        // flips it back.
        GuiButton* b = buttons[next++ % buttons.size()];
        b->mPressed = !b->mPressed;
        b->invalidate();
        window->update(SDL_GetTicks());
        window->render(aw->renderer);
        SDL_RenderPresent(aw->renderer);
        GuiRetireFrameEnd(aw->renderer);
    }
    engine().destroyWindow(aw->id);
}

void BM_ControlsSoftware(benchmark::State& state) { renderControls(state, "software", state.range(0) != 0); }
void BM_ControlsOpenGL(benchmark::State& state) { renderControls(state, "opengl", state.range(0) != 0); }

// A fixed count gives both cache settings the same 1000 frames, and real time includes any waiting
// inside the present call.
BENCHMARK(BM_ControlsSoftware)->ArgName("cache")->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ControlsOpenGL)->ArgName("cache")->Arg(0)->Arg(1)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchgui::runBenchmarks(argc, argv);
}
