#include "GuiForeignClose.h"

#ifdef GUI_HAVE_X11

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <vector>

namespace {

struct WatchedWindow
{
    Window xid;
    Uint32 sdlId;
    bool gone;
    bool reported;
};

// Touched by the loop thread and by the error handler, which Xlib calls on
// the same thread from inside a request.
std::vector<WatchedWindow> sWatched;
XErrorHandler sPreviousHandler = nullptr;
bool sPassingOn = false;

int onXError(Display* display, XErrorEvent* error)
{
    auto it = std::find_if(sWatched.begin(), sWatched.end(),
                           [error](const WatchedWindow& w) { return w.xid == error->resourceid; });
    if (it == sWatched.end()) {
        // A handler that calls back into this one would loop for ever.
        if (sPassingOn || !sPreviousHandler)
            return 0;
        sPassingOn = true;
        const int result = sPreviousHandler(display, error);
        sPassingOn = false;
        return result;
    }
    // Only noted here: the loop hands out the close (GuiTakeForeignClose).
    // Pushing an event from inside Xlib could wake SDL's wait with a message
    // to the very window that is gone.
    it->gone = true;
    return 0;
}

bool x11Info(SDL_Window* window, SDL_SysWMinfo& info)
{
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

} // namespace

void GuiWatchForeignClose(SDL_Window* window)
{
    SDL_SysWMinfo info;
    if (!x11Info(window, info))
        return;
    // SDL installs its own handler when its video system starts and puts the
    // one before back when it quits; when this one was taken away, SDL has
    // restarted and the ids noted before belong to a closed connection.
    const XErrorHandler current = XSetErrorHandler(onXError);
    if (current != onXError) {
        sPreviousHandler = current;
        sWatched.clear();
    }
    sWatched.push_back(WatchedWindow{info.info.x11.window, SDL_GetWindowID(window), false, false});
}

bool GuiTakeForeignClose(SDL_Event& ev)
{
    for (WatchedWindow& w : sWatched) {
        if (!w.gone || w.reported)
            continue;
        w.reported = true;
        ev = SDL_Event{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.timestamp = SDL_GetTicks();
        ev.window.windowID = w.sdlId;
        ev.window.event = SDL_WINDOWEVENT_CLOSE;
        return true;
    }
    return false;
}

bool GuiForeignClosePending()
{
    return std::any_of(sWatched.begin(), sWatched.end(), [](const WatchedWindow& w) { return w.gone && !w.reported; });
}

bool GuiWindowGoneFromOutside(SDL_Window* window)
{
    if (!window || sWatched.empty())
        return false;
    const Uint32 id = SDL_GetWindowID(window);
    auto it = std::find_if(sWatched.begin(), sWatched.end(), [id](const WatchedWindow& w) { return w.sdlId == id; });
    return it != sWatched.end() && it->gone;
}

void GuiProbeForeignClose(SDL_Window* window)
{
    SDL_SysWMinfo info;
    if (!x11Info(window, info) || GuiWindowGoneFromOutside(window))
        return;
    // A vanished window makes this request fail; the error marks it gone.
    XWindowAttributes attributes;
    XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes);
}

void GuiDestroySdlWindow(SDL_Window* window)
{
    SDL_SysWMinfo info;
    if (!x11Info(window, info)) {
        SDL_DestroyWindow(window);
        return;
    }
    const Window xid = info.info.x11.window;
    Display* display = info.info.x11.display;
    SDL_DestroyWindow(window);
    auto it = std::find_if(sWatched.begin(), sWatched.end(), [xid](const WatchedWindow& w) { return w.xid == xid; });
    if (it == sWatched.end())
        return;
    if (it->gone)
        XSync(display, False);
    else
        sWatched.erase(it);
}

#else

void GuiWatchForeignClose(SDL_Window*) {}

bool GuiTakeForeignClose(SDL_Event&)
{
    return false;
}

bool GuiForeignClosePending()
{
    return false;
}

bool GuiWindowGoneFromOutside(SDL_Window*)
{
    return false;
}

void GuiProbeForeignClose(SDL_Window*) {}

void GuiDestroySdlWindow(SDL_Window* window)
{
    SDL_DestroyWindow(window);
}

#endif
