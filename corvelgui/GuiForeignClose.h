#pragma once
// Windows destroyed from outside the program (the X server, a window tool):
// the X errors that then arrive for such a window are expected, and the window
// closes as if the user had closed it (SDL_WINDOWEVENT_CLOSE, handed out by
// GuiTakeForeignClose), instead of Xlib's default handler ending the process.
// Nothing is drawn into such a window any more. Other errors reach the handler
// that was installed before. Without X11 these do nothing but destroy.
#include <SDL.h>

// Notes a new window's X id; the first call installs the error handler.
void GuiWatchForeignClose(SDL_Window* window);

// A close event for a window found destroyed since the last call; false when
// there is none. Each such window is reported once.
bool GuiTakeForeignClose(SDL_Event& ev);
// Whether GuiTakeForeignClose has a close to hand out.
bool GuiForeignClosePending();

// True once the window is known to be destroyed from outside: nothing may be
// drawn into it any more (the GL driver faults on a vanished drawable).
bool GuiWindowGoneFromOutside(SDL_Window* window);

// Asks the server whether the window still exists (one round trip); a window
// that is gone is marked so and closes as above. For the moments when a window
// may have vanished: an unmap that nobody in the program asked for.
void GuiProbeForeignClose(SDL_Window* window);

// SDL_DestroyWindow, then, for a window destroyed from outside, a round trip to
// the server so the errors about it arrive while they are still expected.
void GuiDestroySdlWindow(SDL_Window* window);
