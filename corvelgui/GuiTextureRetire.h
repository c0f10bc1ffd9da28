#pragma once
// Deferred texture destruction: a retired texture stays valid for two more
// frame ends of its renderer, since SDL may still hold batched commands on it.
#include <SDL.h>

void retireTexture(SDL_Renderer* renderer, SDL_Texture* texture);
void OnRendererDestroyed(SDL_Renderer* renderer);
// Called by the loop after each onFrame: advances the renderer's ring.
void GuiRetireFrameEnd(SDL_Renderer* renderer);
// Destroys every retired texture of every renderer (end of the loop).
void GuiDestroyAllRetired();
bool GuiTextureIsRetired(SDL_Renderer* renderer, SDL_Texture* texture);
