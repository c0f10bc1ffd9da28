// The multi-line text field holding 1 MB of text (16,384 lines of words) in a
// real window: the time of one typed character (text input event: insert, full
// layout, scroll to the caret), with and without word wrap, and the time of one
// frame that redraws the field (as a caret blink or an edit does), plain and
// with the whole text selected, on SDL's software and OpenGL renderers. Needs an
// X display (tools/with-xvfb.sh).
#include "GuiEngine.h"
#include "GuiFonts.h"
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
const size_t kTextBytes = 1 << 20;

std::string megabyteOfText()
{
    static const char* const words[] = {"track", "point", "height", "speed", "marker", "view", "map", "road",
                                        "river", "forest", "time", "distance"};
    std::string text;
    text.reserve(kTextBytes);
    std::string line;
    for (unsigned i = 0; text.size() < kTextBytes; ++i) {
        line += words[(i * 7 + i / 5) % 12];
        line += ' ';
        if (line.size() >= 58) {
            line.resize(63, '.');
            line += '\n';
            text += line;
            line.clear();
        }
    }
    text.resize(kTextBytes);
    return text;
}

struct Scene
{
    AppWindow* aw = nullptr;
    GuiTextCtrl* field = nullptr;
};

bool openScene(benchmark::State& state, const char* driver, unsigned flags, Scene& scene)
{
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    try {
        scene.aw = engine().createAppWindow(&engine(), "bench", 0, 0, 640, 480, SDL_WINDOW_SHOWN, kGrey);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return false;
    }
    if (!scene.aw || !GuiDefaultFace) {
        state.SkipWithError("no window or no font face");
        return false;
    }
    GuiWindow* window = scene.aw->main_window;
    scene.field = window->addChild(
        new GuiTextCtrl(window, 1, 10, 10, 620, 460, kWhite, GuiDefaultFace, GUI_TEXTCTRL_MULTILINE | flags));
    scene.field->setText(megabyteOfText());
    window->setFocus(scene.field);
    // The caret in the middle of the text, its line in view.
    scene.field->mCursor = scene.field->codepointCount() / 2;
    scene.field->ensureCursorVisible();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(scene.aw->renderer, &info);
    state.SetLabel(std::string(info.name) + ", " + std::to_string(scene.field->mChars.size()) + " characters");
    return true;
}

void drawFrame(const Scene& scene)
{
    scene.aw->main_window->update(SDL_GetTicks());
    scene.aw->main_window->render(scene.aw->renderer);
    SDL_RenderPresent(scene.aw->renderer);
    GuiRetireFrameEnd(scene.aw->renderer);
}

void typeCharacter(benchmark::State& state, unsigned flags)
{
    Scene scene;
    if (!openScene(state, "software", flags, scene))
        return;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = scene.aw->id;
    e.text.text[0] = 'x';
    for (auto _ : state) {
        GuiEvent ev;
        ev.raw = &e;
        scene.field->handleEvent(ev);
    }
    benchmark::DoNotOptimize(scene.field->mChars.data());
    engine().destroyWindow(scene.aw->id);
}

void frame(benchmark::State& state, const char* driver, bool selectAll)
{
    Scene scene;
    if (!openScene(state, driver, 0, scene))
        return;
    if (selectAll) {
        scene.field->mSelStart = 0;
        scene.field->mSelEnd = scene.field->codepointCount();
    }
    drawFrame(scene);
    for (auto _ : state) {
        scene.field->invalidate();
        drawFrame(scene);
    }
    engine().destroyWindow(scene.aw->id);
}

void BM_TypeCharacter(benchmark::State& state) { typeCharacter(state, 0); }
void BM_TypeCharacterWrapped(benchmark::State& state) { typeCharacter(state, GUI_TEXTCTRL_WORDWRAP); }
void BM_FrameSoftware(benchmark::State& state) { frame(state, "software", state.range(0) != 0); }
void BM_FrameOpenGL(benchmark::State& state) { frame(state, "opengl", state.range(0) != 0); }

BENCHMARK(BM_TypeCharacter)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TypeCharacterWrapped)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameSoftware)->ArgName("selected")->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FrameOpenGL)->ArgName("selected")->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchgui::runBenchmarks(argc, argv);
}
