#pragma once
// Placement of a window of w x h centred over a parent, kept inside bounds.
#include <SDL.h>

void GuiCenterOver(const SDL_Rect& parent, const SDL_Rect& bounds, int w, int h, int& x, int& y);
