// The main loop under SDL's dummy driver, driven deterministically: events are
// pushed before run(), the recording engine counts passes and shuts down.
#include "GuiEngine.h"
#include "GuiWindow.h"
#include "gui_test_support.h"
#include "GuiGlobals.h"
#include "GuiTextureRetire.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace guitest;

namespace {
// Ends a run that would otherwise never stop, so a fault fails instead of hanging.
class PassLimit : public GuiInputHook
{
public:
    explicit PassLimit(int limit) : mLimit(limit) {}
    bool acceptRealEvent(const SDL_Event& ev) override { return !(ev.type == SDL_USEREVENT && ev.user.code == 99); }
    void advance(GuiEngine& engine, Uint32) override
    {
        if (++passes >= mLimit)
            engine.shutdown();
    }
    void renderOverlay(GuiWindow&, SDL_Renderer*) override { ++overlays; }
    int passes = 0;
    int overlays = 0;

private:
    int mLimit;
};

class LoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        prepareEngine("dummy");
        engine = std::make_unique<RecordingEngine>();
    }
    void TearDown() override { engine.reset(); }

    AppWindow* makeWindow(const char* title = "loop")
    {
        return engine->createAppWindow(engine.get(), title, 0, 0, 320, 240, SDL_WINDOW_HIDDEN,
                                       SDL_Color{200, 200, 200, 255});
    }

    // The loop discards the first event it polls; a marker takes that place.
    void push(std::initializer_list<SDL_Event> events)
    {
        drainSdlEvents();
        SDL_Event marker = userEvent(-1);
        SDL_PushEvent(&marker);
        for (SDL_Event e : events)
            SDL_PushEvent(&e);
    }

    std::unique_ptr<RecordingEngine> engine;
};
} // namespace

TEST_F(LoopTest, OneEventPerPass)
{
    makeWindow();
    std::map<int, int> seenAtFrame;
    engine->eventHook = [&](AppWindow*, GuiEvent& ev) {
        if (ev.raw && ev.raw->type == SDL_USEREVENT)
            seenAtFrame[ev.raw->user.code] = engine->frames;
    };
    engine->stopAfterFrames = 4;
    push({userEvent(1), userEvent(2), userEvent(3)});
    engine->run();
    EXPECT_EQ(seenAtFrame.count(-1), 0u) << "the first polled event is discarded";
    EXPECT_EQ(seenAtFrame[1], 0);
    EXPECT_EQ(seenAtFrame[2], 1);
    EXPECT_EQ(seenAtFrame[3], 2);
}

TEST_F(LoopTest, FiftyPendingMotionsArriveAsOneWithTheLastPosition)
{
    AppWindow* aw = makeWindow();
    engine->stopAfterFrames = 3;
    drainSdlEvents();
    SDL_Event marker = userEvent(-1);
    SDL_PushEvent(&marker);
    for (int i = 0; i < 50; ++i) {
        SDL_Event m = mouseMotion(aw->id, i, 2 * i);
        SDL_PushEvent(&m);
    }
    SDL_Event after = userEvent(5);
    SDL_PushEvent(&after);
    engine->run();
    ASSERT_EQ(engine->countRaw(SDL_MOUSEMOTION), 1);
    ASSERT_EQ(engine->countRaw(SDL_USEREVENT), 1) << "other events stay queued";
    EXPECT_EQ(engine->events[0].raw.type, SDL_MOUSEMOTION);
    EXPECT_EQ(engine->events[0].raw.motion.x, 49);
    EXPECT_EQ(engine->events[0].raw.motion.y, 98);
    EXPECT_EQ(engine->events[0].ev.window_id, aw->id);
    EXPECT_EQ(aw->main_window->mMouseX, 49) << "forwarded to the window";
}

TEST_F(LoopTest, RetiredTextureStaysValidForTwoMoreFrames)
{
    AppWindow* aw = makeWindow();
    SDL_Texture* tex = nullptr;
    std::vector<bool> retiredAt;
    engine->frameHook = [&](AppWindow* w) {
        if (engine->frames == 2) {
            tex = SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
            retireTexture(w->renderer, tex);
        }
        retiredAt.push_back(tex && GuiTextureIsRetired(w->renderer, tex));
    };
    engine->stopAfterFrames = 6;
    push({});
    engine->run();
    ASSERT_NE(tex, nullptr);
    ASSERT_GE(retiredAt.size(), 6u);
    EXPECT_FALSE(retiredAt[0]);
    EXPECT_TRUE(retiredAt[1]) << "frame N";
    EXPECT_TRUE(retiredAt[2]) << "frame N+1";
    EXPECT_TRUE(retiredAt[3]) << "frame N+2";
    EXPECT_FALSE(retiredAt[4]) << "destroyed at the end of frame N+2's pass";
    (void)aw;
}

TEST_F(LoopTest, ShutdownSendsOneWindowCloseNotificationPerWindowAndStillDraws)
{
    AppWindow* first = makeWindow("first");
    AppWindow* second = makeWindow("second");
    engine->stopAfterFrames = 5; // the third pass's first window
    push({keyDown(first->id, SDLK_a)});
    engine->run();
    EXPECT_EQ(engine->countRaw(SDL_KEYDOWN), 1) << "the last key is not acted on again";
    EXPECT_EQ(engine->frames, 8) << "the closing pass still draws both windows";
    std::vector<AppWindow*> notified;
    for (const SeenEvent& s : engine->events) {
        if (s.hasRaw && s.raw.type == SDL_WINDOWEVENT && s.raw.window.event == SDL_WINDOWEVENT_CLOSE) {
            notified.push_back(s.window);
            EXPECT_EQ(s.ev.type, GE_RawSDL);
            EXPECT_EQ(s.ev.window_id, 0u);
            EXPECT_EQ(s.ev.mEventObject, nullptr);
            EXPECT_EQ(s.ev.mId, -1);
        }
    }
    ASSERT_EQ(notified.size(), 2u);
    EXPECT_EQ(notified[0], first);
    EXPECT_EQ(notified[1], second);
}

TEST_F(LoopTest, ClosingAnyWindowEndsTheProgramAfterThePass)
{
    makeWindow("main");
    AppWindow* dialog = makeWindow("dialog");
    PassLimit limit(200);
    engine->setInputHook(&limit);
    push({windowEvent(dialog->id, SDL_WINDOWEVENT_CLOSE), userEvent(8)});
    engine->run();
    EXPECT_LT(limit.passes, 200);
    EXPECT_EQ(limit.passes, 1);
    ASSERT_FALSE(engine->events.empty());
    EXPECT_EQ(engine->events[0].raw.window.event, SDL_WINDOWEVENT_NONE) << "the close is consumed";
    EXPECT_EQ(engine->countRaw(SDL_USEREVENT), 0);
    EXPECT_EQ(limit.overlays, 2) << "each window drew once with the hook's overlay";
    engine->setInputHook(nullptr);
}

TEST_F(LoopTest, QuitWithoutAnyWindowEndsTheLoop)
{
    PassLimit limit(200);
    engine->setInputHook(&limit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push({quit});
    engine->run();
    EXPECT_TRUE(engine->mQuitRequested);
    EXPECT_EQ(limit.passes, 1);
    engine->setInputHook(nullptr);
}

TEST_F(LoopTest, QuitWithAWindowOnlyReachesOnEvent)
{
    AppWindow* aw = makeWindow();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    engine->stopAfterFrames = 4;
    push({quit});
    engine->run();
    EXPECT_EQ(engine->frames, 5);
    ASSERT_EQ(engine->countRaw(SDL_QUIT), 1);
    EXPECT_EQ(engine->events[0].window, aw);
    EXPECT_EQ(engine->events[0].ev.window_id, 0u) << "a window-less event";
}

TEST_F(LoopTest, WindowDestroyedFromOnFrameLivesUntilTheNextRoutedEvent)
{
    AppWindow* main = makeWindow("main");
    AppWindow* extra = makeWindow("extra");
    const Uint32 extraId = extra->id;
    int mainFrames = 0;
    int extraFrames = 0;
    engine->frameHook = [&](AppWindow* aw) {
        if (aw != main) {
            ++extraFrames;
            return;
        }
        ++mainFrames;
        if (mainFrames == 2)
            engine->requestDestroy(extraId);
        if (mainFrames == 5) {
            SDL_Event e = userEvent(3);
            SDL_PushEvent(&e);
        }
        if (mainFrames == 8)
            engine->shutdown();
    };
    push({});
    engine->run();
    EXPECT_EQ(extraFrames, 5);
    EXPECT_EQ(engine->mWindows.count(extraId), 0u);
}

TEST_F(LoopTest, WindowIsDestroyedOnlyAfterTheEventThatAskedForIt)
{
    AppWindow* aw = makeWindow();
    const Uint32 id = aw->id;
    bool aliveInHandler = false;
    engine->eventHook = [&](AppWindow* w, GuiEvent&) {
        engine->requestDestroy(w->id);
        aliveInHandler = engine->mWindows.count(id) == 1 && w->main_window != nullptr;
    };
    SDL_Event e = userEvent(1);
    engine->routeEvent(e);
    EXPECT_TRUE(aliveInHandler);
    EXPECT_EQ(engine->mWindows.count(id), 1u);
    engine->processDestroyRequests();
    EXPECT_EQ(engine->mWindows.count(id), 0u);
}

TEST_F(LoopTest, RoutingPicksTheTargetWindow)
{
    AppWindow* first = makeWindow("first");
    AppWindow* second = makeWindow("second");
    SDL_Event user = userEvent(1);
    engine->routeEvent(user);
    EXPECT_EQ(engine->events.back().window, first);
    EXPECT_EQ(engine->events.back().ev.window_id, 0u);

    SDL_Event press = mouseDown(second->id, 5, 5);
    engine->routeEvent(press);
    EXPECT_EQ(engine->mActiveWindowId, second->id);
    EXPECT_EQ(engine->events.back().window, second);
    EXPECT_EQ(engine->events.back().ev.window_id, second->id);
    engine->routeEvent(user);
    EXPECT_EQ(engine->events.back().window, second);

    SDL_Event focus = windowEvent(first->id, SDL_WINDOWEVENT_FOCUS_GAINED);
    engine->routeEvent(focus);
    EXPECT_EQ(engine->mActiveWindowId, first->id);

    SDL_Event keyNoWindow = keyDown(0, SDLK_a);
    engine->routeEvent(keyNoWindow);
    EXPECT_EQ(engine->events.back().window, first) << "id 0: the active window";
    EXPECT_EQ(engine->events.back().ev.window_id, 0u);

    const size_t before = engine->events.size();
    SDL_Event stray = mouseDown(first->id + second->id + 50, 1, 1);
    engine->routeEvent(stray);
    EXPECT_EQ(engine->events.size(), before) << "an unknown window gets nothing";
}

TEST_F(LoopTest, SizeChangeResizesTheRecordAndTheWindow)
{
    AppWindow* aw = makeWindow();
    SDL_Event size = windowEvent(aw->id, SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300);
    engine->routeEvent(size);
    EXPECT_EQ(aw->w, 400);
    EXPECT_EQ(aw->h, 300);
    EXPECT_EQ(aw->main_window->mW, 400);
    EXPECT_EQ(aw->main_window->mH, 300);
    EXPECT_EQ(aw->main_window->mCacheSuspend, 15);
}

TEST_F(LoopTest, FullscreenKeyRules)
{
    AppWindow* main = makeWindow("main");
    AppWindow* dialog = makeWindow("dialog");
    MainAppWindow = main;
    struct Case
    {
        const char* what;
        Uint32 window;
        SDL_Keycode sym;
        Uint16 mod;
        bool repeat;
        bool consumed;
    } cases[] = {
        {"F11 on the main window", main->id, SDLK_F11, KMOD_NONE, false, true},
        {"with Num Lock and Caps Lock", main->id, SDLK_F11, KMOD_NUM | KMOD_CAPS, false, true},
        {"auto-repeat is swallowed", main->id, SDLK_F11, KMOD_NONE, true, true},
        {"with Shift", main->id, SDLK_F11, KMOD_LSHIFT, false, false},
        {"with Ctrl", main->id, SDLK_F11, KMOD_RCTRL, false, false},
        {"with Alt", main->id, SDLK_F11, KMOD_LALT, false, false},
        {"with GUI", main->id, SDLK_F11, KMOD_LGUI, false, false},
        {"on a dialog", dialog->id, SDLK_F11, KMOD_NONE, false, false},
        {"another key", main->id, SDLK_F10, KMOD_NONE, false, false},
    };
    for (const Case& c : cases) {
        const size_t before = engine->events.size();
        SDL_Event e = keyDown(c.window, c.sym, c.mod, c.repeat);
        EXPECT_EQ(engine->handleFullscreenKey(e), c.consumed) << c.what;
        engine->routeEvent(e);
        EXPECT_EQ(engine->events.size() == before, c.consumed) << c.what;
    }
    SDL_Event f11 = keyDown(main->id, SDLK_F11);
    engine->openModal(dialog->main_window);
    EXPECT_FALSE(engine->handleFullscreenKey(f11)) << "a modal dialog is open";
    engine->mModalWindow = nullptr;
    PassLimit hook(1);
    engine->setInputHook(&hook);
    EXPECT_FALSE(engine->handleFullscreenKey(f11)) << "scripted input runs";
    engine->setInputHook(nullptr);
    engine->mFullscreenKey = 0;
    EXPECT_FALSE(engine->handleFullscreenKey(f11)) << "switched off";
    SDL_Event up = keyUp(main->id, SDLK_F11);
    engine->mFullscreenKey = SDLK_F11;
    EXPECT_FALSE(engine->handleFullscreenKey(up));
}

TEST_F(LoopTest, InjectedEventsComeFirstAndRejectedRealEventsAreSkipped)
{
    makeWindow();
    PassLimit hook(1000);
    engine->setInputHook(&hook);
    drainSdlEvents();
    SDL_Event rejected = userEvent(99);
    SDL_Event real = userEvent(2);
    SDL_PushEvent(&rejected);
    SDL_PushEvent(&real);
    engine->injectEvent(userEvent(1));
    SDL_Event ev;
    ASSERT_TRUE(engine->pollEvent(ev));
    EXPECT_EQ(ev.user.code, 1);
    ASSERT_TRUE(engine->pollEvent(ev));
    EXPECT_EQ(ev.user.code, 2);
    EXPECT_FALSE(engine->pollEvent(ev));
    EXPECT_TRUE(engine->frameNeeded());
    engine->mRenderOnDemand = true;
    GuiEngine::finishFrame();
    GuiEngine::finishFrame();
    EXPECT_TRUE(engine->frameNeeded()) << "frames keep coming while scripted input runs";
    engine->setInputHook(nullptr);
}

TEST_F(LoopTest, DroppedFileNamesAreReleasedAfterTheEvent)
{
    AppWindow* aw = makeWindow();
    std::string seen;
    engine->eventHook = [&](AppWindow*, GuiEvent& ev) {
        if (ev.raw->type == SDL_DROPFILE)
            seen = ev.raw->drop.file;
    };
    drainSdlEvents();
    SDL_Event marker = userEvent(-1);
    SDL_PushEvent(&marker);
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    drop.drop.windowID = aw->id;
    drop.drop.file = SDL_strdup("/tmp/track.gpx");
    SDL_PushEvent(&drop);
    engine->stopAfterFrames = 2;
    engine->run();
    EXPECT_EQ(seen, "/tmp/track.gpx"); // the leak checker of the sanitizer build sees the rest
}
