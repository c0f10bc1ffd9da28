// Upload cost of a 520 x 522 cairo drawing panel (the size of the track view
// at the default window size): the owner draws a few lines, the panel uploads
// its buffer and shows it, once per frame. Compared with uploading only after
// contentChanged. Needs an X display (tools/with-xvfb.sh).
#include "GuiCairoPanel.h"
#include "GuiEngine.h"
#include "GuiWindow.h"

#include "bench_gui_engine.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

namespace {

using benchgui::engine;

const SDL_Color kGrey{200, 200, 200, 255};
const int kPanelW = 520;
const int kPanelH = 522;

void drawSomething(cairo_t* cr, int frame)
{
    cairo_set_source_rgb(cr, 0.95, 0.95, 0.92);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 10, 10 + frame % 400);
    cairo_line_to(cr, kPanelW - 10, kPanelH - 10 - frame % 400);
    cairo_stroke(cr);
}

void uploadPanel(benchmark::State& state, const char* driver, bool everyFrame)
{
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    AppWindow* aw = nullptr;
    try {
        aw = engine().createAppWindow(&engine(), "bench", 0, 0, kPanelW + 20, kPanelH + 20, SDL_WINDOW_SHOWN, kGrey);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(aw->renderer, &info);
    state.SetLabel(std::string(info.name) + (everyFrame ? ", upload every frame" : ", upload on change only"));
    GuiWindow* window = aw->main_window;
    auto* panel = window->addChild(new GuiCairoPanel(window, 1, 10, 10, kPanelW, kPanelH, kGrey, aw->renderer));
    panel->mUploadOnChangeOnly = !everyFrame;
    int frame = 0;
    for (auto _ : state) {
        if (everyFrame)
            drawSomething(panel->mCairo, frame);
        ++frame;
        window->render(aw->renderer);
        SDL_RenderPresent(aw->renderer);
    }
    state.SetBytesProcessed(everyFrame ? state.iterations() * int64_t(kPanelH) * panel->mStride : 0);
    engine().destroyWindow(aw->id);
}

void BM_CairoUploadSoftware(benchmark::State& state) { uploadPanel(state, "software", state.range(0) != 0); }
void BM_CairoUploadOpenGL(benchmark::State& state) { uploadPanel(state, "opengl", state.range(0) != 0); }

BENCHMARK(BM_CairoUploadSoftware)->ArgName("every_frame")->Arg(1)->Arg(0)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_CairoUploadOpenGL)->ArgName("every_frame")->Arg(1)->Arg(0)->Iterations(1000)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchgui::runBenchmarks(argc, argv);
}
