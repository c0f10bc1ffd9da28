#pragma once
// Windows destroyed from outside the program (the X server, a window tool):
// the X errors that then arrive for such a window are expected, and the window
// closes as if the user had closed it (SDL_WINDOWEVENT_CLOSE), instead of
// Xlib's default handler ending the process. Other errors reach the handler
// that was installed before. Without X11 these do nothing but destroy.
#include <SDL.h>

// Notes a new window's X id; the first call installs the error handler.
void GuiWatchForeignClose(SDL_Window* window);

// SDL_DestroyWindow, then, for a window destroyed from outside, a round trip to
// the server so the errors about it arrive while they are still expected.
void GuiDestroySdlWindow(SDL_Window* window);
