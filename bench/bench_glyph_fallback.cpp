// Frame cost of 500 characters whose letters Vera lacks (Czech, Cyrillic,
// Greek, drawn from the fallback font) against 500 characters of plain Latin,
// in labels (SDL2_ttf text textures) and in a text field (FreeType glyphs), on
// SDL's software renderer with the render cache off, so every frame draws all
// of the text again. Needs an X display (tools/with-xvfb.sh).
#include "GuiLabel.h"
#include "GuiTextCtrl.h"
#include "GuiTextureRetire.h"
#include "GuiWindow.h"

#include "bench_gui_engine.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

namespace {

using benchgui::engine;

const SDL_Color kGrey{200, 200, 200, 255};
const SDL_Color kWhite{255, 255, 255, 255};
// 25 characters each; 20 of them make the 500.
const char kLatin[] = "Zasnezenou Baikal Olympos";
const char kFallback[] = "Zasn\xC4\x9B\xC5\xBE" "enou \xD0\x91\xD0\xB0\xD0\xB9\xD0\xBA\xD0\xB0\xD0\xBB "
                         "\xCE\x8C\xCE\xBB\xCF\x85\xCE\xBC\xCF\x80\xCE\xBF\xCF\x82";
const int kLines = 20;

enum class Shown { Labels, Field };

void drawFrames(benchmark::State& state, Shown shown)
{
    const bool fallback = state.range(0) != 0;
    const std::string line = fallback ? kFallback : kLatin;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    AppWindow* aw = nullptr;
    try {
        aw = engine().createAppWindow(&engine(), "bench", 0, 0, 400, 560, SDL_WINDOW_SHOWN, kGrey);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    GuiWindow* window = aw->main_window;
    window->setRenderCacheEnabled(false);
    if (shown == Shown::Labels) {
        for (int i = 0; i < kLines; ++i)
            window->addChild(new GuiLabel(window, i, 10, 10 + i * 26, 380, 24, kGrey, line, GuiDefaultFont, 0));
    } else {
        std::string text;
        for (int i = 0; i < kLines; ++i)
            text += line + (i + 1 < kLines ? "\n" : "");
        auto* field = window->addChild(
            new GuiTextCtrl(window, 1, 10, 10, 380, 540, kWhite, GuiDefaultFace, GUI_TEXTCTRL_MULTILINE));
        field->setText(text);
    }
    state.SetLabel(fallback ? "fallback glyphs" : "Vera alone");
    for (auto _ : state) {
        window->invalidate();
        window->update(SDL_GetTicks());
        window->render(aw->renderer);
        SDL_RenderPresent(aw->renderer);
        GuiRetireFrameEnd(aw->renderer);
    }
    engine().destroyWindow(aw->id);
}

void BM_LabelsFrame(benchmark::State& state) { drawFrames(state, Shown::Labels); }
void BM_FieldFrame(benchmark::State& state) { drawFrames(state, Shown::Field); }

BENCHMARK(BM_LabelsFrame)->ArgName("fallback")->Arg(0)->Arg(1)->Iterations(500)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FieldFrame)->ArgName("fallback")->Arg(0)->Arg(1)->Iterations(500)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchgui::runBenchmarks(argc, argv);
}
