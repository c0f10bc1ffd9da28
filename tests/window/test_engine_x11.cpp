// The engine with real windows on the X server (run under Xvfb) and the
// accelerated OpenGL renderer, named as a user may name it: renderer choice,
// the loop, F11, texture retirement.
#include "GuiEngine.h"
#include "GuiWindow.h"
#include "gui_test_support.h"
#include "GuiGlobals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>

// Last: Xlib's macros (None, Bool) would clash with names in the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

using namespace guitest;

namespace {
class X11EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
        prepareEngine("x11", "opengl");
        engine = std::make_unique<RecordingEngine>();
    }
    void TearDown() override { engine.reset(); }

    AppWindow* makeWindow(const char* title, int w = 320, int h = 240)
    {
        AppWindow* aw = engine->createAppWindow(engine.get(), title, 40, 40, w, h, SDL_WINDOW_SHOWN,
                                                SDL_Color{200, 200, 200, 255});
        if (aw)
            shown = aw->window;
        return aw;
    }

    // Lets the X server deliver what the window manager-less Xvfb sends
    // (map, expose, focus) and drops it. A round trip on SDL's connection
    // brings in all the server sent until then; SDL's answers to it may ask
    // for more, so it is repeated until a pump finds nothing.
    void settle()
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(shown && SDL_GetWindowWMInfo(shown, &info) && info.subsystem == SDL_SYSWM_X11);
        for (int round = 0; round < 20; ++round) {
            XSync(info.info.x11.display, False);
            SDL_PumpEvents();
            const bool any = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            drainSdlEvents();
            if (!any)
                return;
        }
    }

    void push(std::initializer_list<SDL_Event> events)
    {
        settle();
        SDL_Event marker = userEvent(-1); // run() discards the first polled event
        SDL_PushEvent(&marker);
        for (SDL_Event e : events)
            SDL_PushEvent(&e);
    }

    std::unique_ptr<RecordingEngine> engine;
    SDL_Window* shown = nullptr;  // the window made last
};
} // namespace

TEST_F(X11EngineTest, WindowsGetTheSoftwareRendererUnlessAnotherIsNamed)
{
    struct Case
    {
        const char* named;
        bool software;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"software", true}, Case{"opengl", false}}) {
        engine.reset();
        prepareEngine("x11", c.named);
        engine = std::make_unique<RecordingEngine>();
        AppWindow* aw = makeWindow("renderer");
        ASSERT_NE(aw, nullptr);
        SDL_RendererInfo info;
        ASSERT_EQ(SDL_GetRendererInfo(aw->renderer, &info), 0);
        EXPECT_EQ((info.flags & SDL_RENDERER_SOFTWARE) != 0, c.software) << (c.named ? c.named : "none named");
        EXPECT_EQ((info.flags & SDL_RENDERER_ACCELERATED) != 0, !c.software) << info.name;
    }
}

TEST_F(X11EngineTest, LoopHandlesAllPendingEventsInOnePassAndMergesMotion)
{
    AppWindow* aw = makeWindow("loop");
    std::map<int, int> userAtFrame;
    std::vector<int> motionX;
    engine->eventHook = [&](AppWindow*, GuiEvent& ev) {
        if (ev.raw->type == SDL_USEREVENT)
            userAtFrame[ev.raw->user.code] = engine->frames;
        if (ev.raw->type == SDL_MOUSEMOTION && ev.raw->motion.windowID == aw->id && ev.raw->motion.which == 77)
            motionX.push_back(ev.raw->motion.x);
    };
    engine->stopAfterFrames = 6;
    settle();
    SDL_Event marker = userEvent(-1);
    SDL_PushEvent(&marker);
    SDL_Event first = userEvent(1);
    SDL_PushEvent(&first);
    for (int i = 0; i < 50; ++i) {
        SDL_Event m = mouseMotion(aw->id, 100 + i, 50);
        m.motion.which = 77; // tells ours apart from the server's
        SDL_PushEvent(&m);
    }
    SDL_Event second = userEvent(2);
    SDL_PushEvent(&second);
    engine->run();
    ASSERT_EQ(userAtFrame.count(1), 1u);
    ASSERT_EQ(userAtFrame.count(2), 1u);
    EXPECT_EQ(userAtFrame[2], userAtFrame[1]) << "one pass takes what is pending";
    ASSERT_EQ(motionX.size(), 1u) << "fifty motions arrive as one";
    EXPECT_EQ(motionX[0], 149);
}

TEST_F(X11EngineTest, RetiredTexturesOfTheGlRendererLiveTwoMoreFrames)
{
    makeWindow("retire");
    SDL_Texture* tex = nullptr;
    std::vector<bool> retired;
    engine->frameHook = [&](AppWindow* w) {
        if (engine->frames == 1) {
            tex = SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 16, 16);
            // Drawn this frame and dropped at once: SDL may still batch the copy.
            SDL_Rect dst{0, 0, 16, 16};
            SDL_RenderCopy(w->renderer, tex, nullptr, &dst);
            retireTexture(w->renderer, tex);
        }
        retired.push_back(tex && GuiTextureIsRetired(w->renderer, tex));
    };
    engine->stopAfterFrames = 5;
    push({});
    engine->run();
    ASSERT_GE(retired.size(), 5u);
    EXPECT_TRUE(retired[0] && retired[1] && retired[2]);
    EXPECT_FALSE(retired[3]);
}

TEST_F(X11EngineTest, F11TogglesDesktopFullscreenOnTheMainWindowOnly)
{
    AppWindow* main = makeWindow("main");
    AppWindow* dialog = makeWindow("dialog", 200, 100);
    MainAppWindow = main;
    auto isFull = [&] { return (SDL_GetWindowFlags(main->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
    ASSERT_FALSE(isFull());

    SDL_Event f11 = keyDown(main->id, SDLK_F11);
    engine->routeEvent(f11);
    EXPECT_TRUE(isFull());
    SDL_Event repeat = keyDown(main->id, SDLK_F11, KMOD_NONE, true);
    engine->routeEvent(repeat);
    EXPECT_TRUE(isFull()) << "a repeat is swallowed without toggling";
    EXPECT_EQ(engine->countRaw(SDL_KEYDOWN), 0);

    SDL_Event shifted = keyDown(main->id, SDLK_F11, KMOD_LSHIFT);
    engine->routeEvent(shifted);
    SDL_Event onDialog = keyDown(dialog->id, SDLK_F11);
    engine->routeEvent(onDialog);
    EXPECT_TRUE(isFull());
    EXPECT_EQ(engine->countRaw(SDL_KEYDOWN), 2) << "passed on as normal keys";

    engine->openModal(dialog->main_window);
    engine->routeEvent(f11);
    EXPECT_TRUE(isFull()) << "ignored while a dialog is modal";
    engine->mModalWindow = nullptr;

    engine->routeEvent(f11);
    EXPECT_FALSE(isFull());
}

TEST_F(X11EngineTest, QuitWithAndWithoutWindows)
{
    AppWindow* aw = makeWindow("quit");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    engine->routeEvent(quit);
    EXPECT_FALSE(engine->mQuitRequested) << "a window is there to receive it";
    EXPECT_EQ(engine->countRaw(SDL_QUIT), 1);
    engine->destroyWindow(aw->id);
    engine->routeEvent(quit);
    EXPECT_TRUE(engine->mQuitRequested);
}
