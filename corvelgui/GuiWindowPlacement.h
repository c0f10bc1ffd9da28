#pragma once
// Placement of windows: centred over a parent, and kept at their minimum size.
#include "GuiAppWindow.h"

#include <SDL.h>

// Placement of a window of w x h centred over a parent, kept inside bounds.
void GuiCenterOver(const SDL_Rect& parent, const SDL_Rect& bounds, int w, int h, int& x, int& y);

// A size set back to the minimum this many times within kGuiInsistMs comes
// from a window manager that insists on it (each time set back, it reports
// it again); it is kept then rather than fought over.
constexpr int kGuiInsistTimes = 3;
constexpr Uint32 kGuiInsistMs = 1000;

// Raises a reported size w x h to at least minW x minH (a 0 is no minimum)
// and notes it in `refused`; true when raised, and the window must be asked
// for that size. Without a window manager nothing else keeps a window at its
// minimum.
bool GuiRaiseToMinimum(int& w, int& h, int minW, int minH, Uint32 now, GuiRefusedSize& refused);
