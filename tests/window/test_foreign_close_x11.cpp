// A window destroyed from outside the program (as `xdotool windowclose` does,
// through a second connection to the X server) closes like one the user
// closed: the loop ends normally instead of Xlib ending the process.
#include "GuiEngine.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <memory>

// After GoogleTest: Xlib's macros (None, Bool) would break its headers.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

using namespace guitest;

namespace {

Window xWindowOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return info.info.x11.window;
}

// What a window tool does: its own connection, XDestroyWindow, a round trip.
void destroyFromOutside(Window xid)
{
    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XDestroyWindow(other, xid);
    XSync(other, False);
    XCloseDisplay(other);
}

TEST(ForeignClose, DestroyedWindowEndsTheLoopLikeAClose)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
    prepareEngine("x11");
    auto engine = std::make_unique<RecordingEngine>();
    AppWindow* aw = engine->createAppWindow(engine.get(), "foreign", 40, 40, 320, 240, SDL_WINDOW_SHOWN,
                                            SDL_Color{200, 200, 200, 255});
    ASSERT_NE(aw, nullptr);
    const Window xid = xWindowOf(aw->window);
    ASSERT_NE(xid, 0u);
    engine->frameHook = [&](AppWindow*) {
        if (engine->frames == 5)
            destroyFromOutside(xid);
    };
    engine->stopAfterFrames = 600;  // about ten seconds: a close that never comes fails, not hangs
    engine->run();

    EXPECT_LT(engine->frames, 600) << "the loop ended on the close, not on the frame limit";
    bool closed = false;
    for (const SeenEvent& s : engine->events)
        closed = closed || (s.hasRaw && s.raw.type == SDL_WINDOWEVENT && s.raw.window.event == SDL_WINDOWEVENT_CLOSE &&
                            s.raw.window.windowID == aw->id);
    EXPECT_TRUE(closed) << "the application saw the window's close";
    // Destroying the engine destroys the dead window once more; that error is expected too.
    engine.reset();
    SUCCEED();
}

} // namespace
