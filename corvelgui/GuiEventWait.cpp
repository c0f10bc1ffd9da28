#include "GuiEventWait.h"

#ifdef GUI_HAVE_X11

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>

namespace {

// Events pushed by other threads (SDL_PushEvent) do not show on the server
// connection: while the loop waits, each one writes a byte into a pipe the
// wait watches as well.
std::atomic<bool> sWaiting{false};
int sWakePipe[2] = {-1, -1};

int onPushedEvent(void*, SDL_Event*)
{
    if (sWaiting.load()) {
        const char byte = 1;
        if (write(sWakePipe[1], &byte, 1) < 0) {
            // A full pipe already wakes the wait.
        }
    }
    return 0;
}

bool wakePipeReady()
{
    if (sWakePipe[0] >= 0)
        return true;
    if (pipe(sWakePipe) != 0)
        return false;
    for (int fd : sWakePipe)
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    SDL_AddEventWatch(onPushedEvent, nullptr);
    return true;
}

void drainWakePipe()
{
    char bytes[64];
    while (read(sWakePipe[0], bytes, sizeof bytes) > 0) {
    }
}

} // namespace

void GuiWaitForEvents(SDL_Window* window, int timeoutMs)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !wakePipeReady()) {
        SDL_WaitEventTimeout(nullptr, timeoutMs);
        return;
    }
    // Waiting is announced before the last look at the queue, so an event
    // pushed in between still wakes the wait.
    sWaiting = true;
    SDL_PumpEvents();
    Display* display = info.info.x11.display;
    // Events Xlib has read already would not show on the socket.
    if (!SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) && XEventsQueued(display, QueuedAlready) == 0) {
        pollfd sources[2] = {{ConnectionNumber(display), POLLIN, 0}, {sWakePipe[0], POLLIN, 0}};
        // A signal (SDL turns SIGTERM into a quit event) ends the wait early too.
        poll(sources, 2, timeoutMs);
    }
    sWaiting = false;
    drainWakePipe();
}

#else

void GuiWaitForEvents(SDL_Window*, int timeoutMs)
{
    SDL_WaitEventTimeout(nullptr, timeoutMs);
}

#endif
