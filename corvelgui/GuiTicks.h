#pragma once
// GuiTicks: the toolkit's one clock. Everything that reads the time (button
// press and repeat, tooltip delay, double click, caret blink, panel upload
// interval) reads it here, so tests can step time instead of sleeping.
#include <SDL.h>

using GuiTickSource = Uint32 (*)();

// Milliseconds since SDL started, or what the installed source says.
Uint32 GuiGetTicks();
// Installs a replacement clock; nullptr restores SDL_GetTicks.
void GuiSetTickSource(GuiTickSource source);
