#pragma once
// Sets the renderer's draw colour from an SDL_Color.
#include <SDL.h>

inline void GuiSetDrawColor(SDL_Renderer* renderer, SDL_Color c)
{
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
}
