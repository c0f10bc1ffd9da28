// Shared helpers for tests that drive real SDL windows on the X server (Xvfb)
// with the server's own input:
//   Xdotool        runs xdotool without waiting for it, tells whether any run
//                  is still sending, reaps them
//   readPixel      a pixel of what the renderer drew so far
//   X11WindowTest  a fixture with a recording engine, one shown window, xdotool
//                  clicks and keys, and the engine's real loop run until a step
//                  says it is done or through a script of steps
#pragma once

#include "GuiGlobals.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace guitest {

class Xdotool
{
public:
    Xdotool() = default;
    Xdotool(const Xdotool&) = delete;
    Xdotool& operator=(const Xdotool&) = delete;
    ~Xdotool()
    {
        for (pid_t pid : mChildren)
            waitpid(pid, nullptr, 0);
    }
    bool run(const std::vector<std::string>& args)
    {
        std::vector<std::string> all{"xdotool"};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0)
            return false;
        mChildren.push_back(pid);
        return true;
    }
    // Whether a run has not ended yet: until then it may still send input.
    bool sending()
    {
        for (size_t i = 0; i < mChildren.size();) {
            if (waitpid(mChildren[i], nullptr, WNOHANG) == mChildren[i])
                mChildren.erase(mChildren.begin() + static_cast<long>(i));
            else
                ++i;
        }
        return !mChildren.empty();
    }

private:
    std::vector<pid_t> mChildren;
};

inline SDL_Color readPixel(SDL_Renderer* renderer, int x, int y)
{
    Uint32 value = 0;
    const SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGBA8888, &value, 4);
    SDL_Color c;
    c.r = static_cast<Uint8>(value >> 24);
    c.g = static_cast<Uint8>(value >> 16);
    c.b = static_cast<Uint8>(value >> 8);
    c.a = static_cast<Uint8>(value);
    return c;
}

// One step of a scripted session: once `ready` holds, `act` runs.
struct ScriptStep
{
    std::function<bool()> ready;
    std::function<void()> act;
};

// Runs scripted steps in order, one check per frame of the real loop, from
// frame 10 on and then `settle` more frames (so a stray second command would
// still show). A step is asked whether it is ready only once all input sent
// so far is in: every xdotool run has ended and a whole pass of the loop (one
// frame per window) has taken in what it sent. A state the input passes
// through on its way never counts, and the input of two steps never
// interleaves.
class ScriptRunner
{
public:
    ScriptRunner(const std::vector<ScriptStep>& steps, Xdotool& xdotool, int windows, int settle)
        : mSteps(steps), mXdotool(xdotool), mWindows(windows), mSettle(settle)
    {
    }
    // Called before every frame; false once the script and its settling are done.
    bool frame(int frame)
    {
        if (mXdotool.sending())
            mQuietFrom = -1;
        else if (mQuietFrom < 0)
            mQuietFrom = frame;
        const bool inputIn = mQuietFrom >= 0 && frame > mQuietFrom + mWindows;
        if (frame >= 10 && mNext < mSteps.size() && inputIn && mSteps[mNext].ready()) {
            mSteps[mNext].act();
            ++mNext;
            mQuietFrom = -1;
        }
        if (mNext == mSteps.size() && mDoneAt < 0)
            mDoneAt = frame;
        return mDoneAt < 0 || frame < mDoneAt + mSettle;
    }
    size_t ran() const { return mNext; }

private:
    const std::vector<ScriptStep>& mSteps;
    Xdotool& mXdotool;
    int mWindows;
    int mSettle;
    size_t mNext = 0;
    int mDoneAt = -1;
    int mQuietFrom = -1;
};

class X11WindowTest : public ::testing::Test
{
protected:
    static constexpr int kWindowX = 120;
    static constexpr int kWindowY = 90;
    // Frames of the real loop after which a test gives up (about 15 seconds).
    static constexpr int kGiveUpFrames = 900;

    // Call from SetUp; the window becomes MainAppWindow.
    void openWindow(const char* title, int w, int h, SDL_Color background = SDL_Color{200, 200, 200, 255})
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
        prepareEngine("x11");
        engine = std::make_unique<RecordingEngine>();
        aw = engine->createAppWindow(engine.get(), title, kWindowX, kWindowY, w, h, SDL_WINDOW_SHOWN, background);
        ASSERT_NE(aw, nullptr);
        window = aw->main_window;
        MainAppWindow = aw;
    }
    void TearDown() override { MainAppWindow = nullptr; }

    // Screen position of a point of the window.
    std::vector<std::string> screenPoint(int x, int y) const
    {
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(aw->window, &wx, &wy);
        return {std::to_string(wx + x), std::to_string(wy + y)};
    }

    // Moves the pointer to a point of the window, then does `then` there
    // (for example {"click", "1"} or {"mousedown", "1"}).
    bool pointerAt(int x, int y, const std::vector<std::string>& then)
    {
        std::vector<std::string> args{"mousemove"};
        for (const std::string& s : screenPoint(x, y))
            args.push_back(s);
        args.insert(args.end(), then.begin(), then.end());
        return xdotool.run(args);
    }
    bool clickAt(int x, int y) { return pointerAt(x, y, {"click", "1"}); }
    // Keys go to the window under the pointer (Xvfb has no window manager).
    bool keys(const std::vector<std::string>& names)
    {
        std::vector<std::string> args{"key", "--delay", "60"};
        args.insert(args.end(), names.begin(), names.end());
        return xdotool.run(args);
    }

    // Runs the engine's loop; `step` is called before every frame with the frame
    // number and returns false once the test is done.
    void runUntil(const std::function<bool(int)>& step)
    {
        engine->frameHook = [this, step](AppWindow*) {
            if (!step(engine->frames) || engine->frames > kGiveUpFrames)
                engine->shutdown();
        };
        engine->run();
    }

    using Step = ScriptStep;
    // Runs the steps in order from frame 10 on, then `settle` more frames (so a
    // stray second command would still show); returns how many steps ran.
    size_t runScript(const std::vector<Step>& steps, int settle = 20)
    {
        ScriptRunner script(steps, xdotool, static_cast<int>(engine->mWindows.size()), settle);
        runUntil([&](int frame) { return script.frame(frame); });
        return script.ran();
    }

    std::vector<GuiCommandPayload> commandsOf(int cmdId) const { return engine->commandsOf(cmdId); }

    std::unique_ptr<RecordingEngine> engine;
    AppWindow* aw = nullptr;
    GuiWindow* window = nullptr;
    Xdotool xdotool;
};

} // namespace guitest
