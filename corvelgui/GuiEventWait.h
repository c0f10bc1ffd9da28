// Sleeping until there is something to do: input from the window system or
// the end of a timeout. On X11 the loop waits on the server connection itself:
// SDL's own wait wakes itself with a message to a window of the program, which
// fails and ends the process once that window was destroyed from outside.
// Events other threads push (SDL_PushEvent) end the wait as well.
#pragma once

#include <SDL.h>

// Returns when an event is queued or may be read for the program, after at
// most `timeoutMs`, or at once when events are pending. `window` is any live
// window of the program (null: no window system to wait on, only the timeout).
void GuiWaitForEvents(SDL_Window* window, int timeoutMs);
