// Runs of events that mean one thing are handed out as one, so a flood (a
// touchpad's wheel, a window dragged to a new size) costs one pass, not one
// pass per event: consecutive wheel events of a window sum up, consecutive
// motions and size changes of a window leave the last one. Only neighbours
// merge, so a motion never jumps ahead of the press or key between them.
#pragma once

#include <SDL.h>

// Merges `next` into `into` when it continues the same run; false (and `into`
// unchanged) otherwise.
bool GuiMergeEvent(SDL_Event& into, const SDL_Event& next);

// Takes the events at the front of SDL's queue that continue `ev`'s run.
void GuiMergeFollowingEvents(SDL_Event& ev);
