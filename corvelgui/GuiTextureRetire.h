#pragma once
// Deferred texture destruction: a retired texture stays valid for two more
// frame ends of its renderer, since SDL may still hold batched commands on it.
#include <SDL.h>

void retireTexture(SDL_Renderer* renderer, SDL_Texture* texture);
// Destroys the renderer's retired textures, then runs every registered hook:
// the engine calls it before it destroys a renderer, so per-renderer caches of
// the controls (the combo box arrow) let go of their textures without the
// engine naming them.
void OnRendererDestroyed(SDL_Renderer* renderer);
using GuiRendererHook = void (*)(SDL_Renderer*);
// Registers a hook once; registering the same hook again does nothing.
void GuiOnRendererDestroyed(GuiRendererHook hook);
// Called by the loop after each onFrame: advances the renderer's ring.
void GuiRetireFrameEnd(SDL_Renderer* renderer);
// Destroys every retired texture of every renderer (end of the loop).
void GuiDestroyAllRetired();
bool GuiTextureIsRetired(SDL_Renderer* renderer, SDL_Texture* texture);
