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
    if (!it->gone) {
        it->gone = true;
        // Pushing an event takes SDL's queue lock only, no Xlib call.
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.timestamp = SDL_GetTicks();
        close.window.windowID = it->sdlId;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&close);
    }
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
    sWatched.push_back(WatchedWindow{info.info.x11.window, SDL_GetWindowID(window), false});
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

void GuiDestroySdlWindow(SDL_Window* window)
{
    SDL_DestroyWindow(window);
}

#endif
