#pragma once
// GuiInputHook: the room the engine keeps for a scripted-input runner.
#include <SDL.h>

class GuiEngine;
class GuiWindow;

// Room for a scripted-input runner: it may inject events, reject real ones and
// draw an overlay over every window. Nothing in the toolkit installs one.
class GuiInputHook
{
public:
    virtual ~GuiInputHook() = default;
    virtual bool acceptRealEvent(const SDL_Event& ev) = 0;
    virtual void advance(GuiEngine& engine, Uint32 nowMs) = 0;
    virtual void renderOverlay(GuiWindow& window, SDL_Renderer* renderer) = 0;
};
