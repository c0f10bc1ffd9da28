#include "GuiEventWait.h"

#ifdef GUI_HAVE_X11

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <poll.h>

void GuiWaitForEvents(SDL_Window* window, int timeoutMs)
{
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
        return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        SDL_WaitEventTimeout(nullptr, timeoutMs);
        return;
    }
    Display* display = info.info.x11.display;
    // Events Xlib has read already would not show on the socket.
    if (XEventsQueued(display, QueuedAlready) > 0)
        return;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    // A signal (SDL turns SIGTERM into a quit event) ends the wait early too.
    poll(&connection, 1, timeoutMs);
}

#else

void GuiWaitForEvents(SDL_Window*, int timeoutMs)
{
    SDL_WaitEventTimeout(nullptr, timeoutMs);
}

#endif
