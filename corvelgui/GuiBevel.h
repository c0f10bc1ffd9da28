#pragma once
// Frame drawing shared by the button-like controls: the black outline with
// rounded corners and the two-pixel raised or sunken bevel inside it.
#include "GuiDrawColor.h"

#include <SDL.h>

struct GuiLine
{
    int x1, y1, x2, y2;
};

void GuiDrawLines(SDL_Renderer* renderer, const GuiLine* lines, int count, SDL_Color color);

// Outline of r with cut corners; its right and bottom lines lie one pixel
// outside r (at x + w and y + h).
void GuiDrawRoundedOutline(SDL_Renderer* renderer, const SDL_Rect& r, SDL_Color color);
// The bevel inside the outline: white top-left and grey bottom-right when raised,
// both light grey when pressed. The face is left as it is.
void GuiDrawBevel(SDL_Renderer* renderer, const SDL_Rect& r, bool pressed);
