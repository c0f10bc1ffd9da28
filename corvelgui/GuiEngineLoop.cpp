// The main loop: every pending event per pass (merged where a run of them
// means one thing), then one frame per window, paced to the frame budget; an
// idle loop of an on-demand application waits for the next event or timer.
// Event routing to the application and the fullscreen key.
#include "GuiEngine.h"

#include "GuiEventMerge.h"
#include "GuiEventWait.h"
#include "GuiForeignClose.h"
#include "GuiWindow.h"
#include "GuiGlobals.h"
#include "GuiTextureRetire.h"

#include <algorithm>

namespace {
// Idle waits end after this long even without an event or a timer, so a
// wake-up that nobody announced is late by at most this much.
const int kLongestWaitMs = 1000;

// The window id an SDL event carries, or 0 for window-less event types.
Uint32 eventWindowId(const SDL_Event& ev)
{
    switch (ev.type) {
    case SDL_WINDOWEVENT:
        return ev.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return ev.key.windowID;
    case SDL_TEXTEDITING:
        return ev.edit.windowID;
    case SDL_TEXTINPUT:
        return ev.text.windowID;
    case SDL_MOUSEMOTION:
        return ev.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return ev.button.windowID;
    case SDL_MOUSEWHEEL:
        return ev.wheel.windowID;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPBEGIN:
    case SDL_DROPCOMPLETE:
        return ev.drop.windowID;
    default:
        return 0;
    }
}

bool isListed(const AppWindow* aw)
{
    return std::find(GuiGlobalWindowList.begin(), GuiGlobalWindowList.end(), aw) != GuiGlobalWindowList.end();
}
} // namespace

void GuiEngine::run()
{
    SDL_Event ev;
    SDL_PollEvent(&ev);
    const Uint32 budget = mTargetFps > 0 ? static_cast<Uint32>(1000 / mTargetFps) : 0;
    applyStartWindowSize();
    GuiGlobalStartTime = SDL_GetTicks();

    while (!mStopping) {
        waitForWork();
        const Uint32 passStart = SDL_GetTicks();
        takePendingEvents(passStart);
        if (mInputHook)
            mInputHook->advance(*this, SDL_GetTicks());
        if (mQuitRequested) {
            sendCloseNotifications();
            mStopping = true;
        }
        // Passes that draw keep to the frame budget, so a fast stream of input
        // (a gaming mouse) still costs at most one frame per budget.
        const bool drawsFrame = frameNeeded();
        sWakePending = false;
        drawFrames();
        finishFrame();
        const Uint32 elapsed = SDL_GetTicks() - passStart;
        if (drawsFrame && elapsed < budget)
            SDL_Delay(budget - elapsed);
    }

    GuiDestroyAllRetired();
    SDL_StopTextInput();
}

bool GuiEngine::idle() const
{
    return mRenderOnDemand && !sFrameRequested && !mInputHook && mInjectedEvents.empty() && !mQuitRequested &&
           !GuiForeignClosePending();
}

void GuiEngine::waitForWork()
{
    if (!idle())
        return;
    int timeout = kLongestWaitMs;
    if (sWakePending) {
        const Uint32 now = SDL_GetTicks();
        // Unsigned difference: a deadline just passed counts as due now.
        const Sint32 left = static_cast<Sint32>(sWakeAt - now);
        timeout = std::clamp(static_cast<int>(left), 0, kLongestWaitMs);
    }
    if (timeout > 0)
        GuiWaitForEvents(GuiGlobalWindowList.empty() ? nullptr : GuiGlobalWindowList.front()->window, timeout);
}

void GuiEngine::takePendingEvents(Uint32 passStart)
{
    SDL_Event ev;
    while (!mQuitRequested && pollEvent(ev)) {
        if (isWakeEvent(ev))
            continue;
        sFrameRequested = true;
        routeEvent(ev);
        processDestroyRequests();
        // SDL hands the dropped name over to us; nobody keeps it past the event.
        if (ev.type == SDL_DROPFILE || ev.type == SDL_DROPTEXT)
            SDL_free(ev.drop.file);
        // A flood that never ends still leaves time to draw.
        if (SDL_GetTicks() - passStart >= mEventSliceMs)
            break;
    }
}

void GuiEngine::sendCloseNotifications()
{
    const std::vector<AppWindow*> windows = GuiGlobalWindowList;
    for (AppWindow* aw : windows) {
        if (!isListed(aw))
            continue;
        // A fresh window event: the last polled event must not be acted on again.
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.timestamp = SDL_GetTicks();
        close.window.windowID = aw->id;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        GuiEvent e;
        e.type = GE_RawSDL;
        e.window_id = 0;
        e.raw = &close;
        onEvent(aw, e);
    }
}

void GuiEngine::drawFrames()
{
    const DrawingScope drawing;
    const std::vector<AppWindow*> windows = GuiGlobalWindowList;
    for (AppWindow* aw : windows) {
        // onFrame of an earlier window may have destroyed this one; a window
        // destroyed from outside has no drawable left to draw into.
        if (!isListed(aw) || GuiWindowGoneFromOutside(aw->window))
            continue;
        int w = 0;
        int h = 0;
        if (aw->window)
            SDL_GetWindowSize(aw->window, &w, &h);
        if (w > 0 && h > 0 && (w != aw->w || h != aw->h))
            adoptWindowSize(aw, w, h);
        onFrame(aw);
        if (isListed(aw) && aw->renderer)
            GuiRetireFrameEnd(aw->renderer);
    }
}

bool GuiEngine::pollEvent(SDL_Event& ev)
{
    if (!mInjectedEvents.empty()) {
        ev = mInjectedEvents.front();
        mInjectedEvents.pop_front();
        return true;
    }
    if (GuiTakeForeignClose(ev))
        return true;
    do {
        if (!SDL_PollEvent(&ev))
            return false;
    } while (mInputHook && !mInputHook->acceptRealEvent(ev));

    GuiMergeFollowingEvents(ev);
    return true;
}

void GuiEngine::routeEvent(SDL_Event& ev)
{
    if (ev.type == SDL_WINDOWEVENT) {
        const Uint32 id = ev.window.windowID;
        // Shown, exposed, resized, restored: the window's pixels may be gone.
        auto shown = mWindows.find(id);
        if (shown != mWindows.end() && shown->second->main_window)
            shown->second->main_window->redrawWhole();
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_CLOSE: {
            ev.window.event = SDL_WINDOWEVENT_NONE;
            // A dialog closed by the window manager ends itself; any other
            // window's close ends the program.
            auto it = mWindows.find(id);
            GuiWindow* closing = it != mWindows.end() ? it->second->main_window : nullptr;
            if (!closing || !closing->onWindowClose())
                mQuitRequested = true;
            break;
        }
        case SDL_WINDOWEVENT_HIDDEN: {
            // Unmapped by whoever destroyed it? Then it closes before it is drawn again.
            auto it = mWindows.find(id);
            if (it != mWindows.end())
                GuiProbeForeignClose(it->second->window);
            break;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            auto it = mWindows.find(id);
            if (it != mWindows.end())
                adoptWindowSize(it->second, ev.window.data1, ev.window.data2);
            break;
        }
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            mActiveWindowId = id;
            break;
        default:
            break;
        }
    }
    if (ev.type == SDL_MOUSEBUTTONDOWN)
        mActiveWindowId = ev.button.windowID;
    if (mActiveWindowId == 0) {
        if (SDL_Window* focus = SDL_GetKeyboardFocus())
            mActiveWindowId = SDL_GetWindowID(focus);
    }

    Uint32 windowId = eventWindowId(ev);
    const Uint32 targetId = windowId != 0 ? windowId : mActiveWindowId;

    if (handleFullscreenKey(ev))
        return;

    auto it = mWindows.find(targetId);
    if (it != mWindows.end()) {
        GuiEvent e;
        e.type = GE_RawSDL;
        e.window_id = windowId;
        e.raw = &ev;
        onEvent(it->second, e);
    } else if (ev.type == SDL_QUIT) {
        mQuitRequested = true;
    }
}

bool GuiEngine::handleFullscreenKey(const SDL_Event& ev)
{
    if (ev.type != SDL_KEYDOWN || mFullscreenKey == 0 || ev.key.keysym.sym != mFullscreenKey)
        return false;
    if (ev.key.keysym.mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_GUI))
        return false;
    if (!MainAppWindow || MainAppWindow->id != ev.key.windowID || mModalWindow || mInputHook)
        return false;
    if (!ev.key.repeat)
        toggleFullscreen();
    return true;
}

void GuiEngine::toggleFullscreen()
{
    if (!MainAppWindow || !MainAppWindow->window)
        return;
    const Uint32 flags = SDL_GetWindowFlags(MainAppWindow->window);
    const bool full = (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    if (SDL_SetWindowFullscreen(MainAppWindow->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        SDL_Log("Fenstermodus konnte nicht gewechselt werden: %s", SDL_GetError());
}
