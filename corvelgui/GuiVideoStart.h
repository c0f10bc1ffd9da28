// Starting SDL's video with a driver that shows windows to the user.
#pragma once

// Starts SDL's video subsystem. When no display answers, SDL falls back to its
// "offscreen" driver and a program would run on with windows nobody sees;
// unless the user named a driver (SDL_VIDEODRIVER), that counts as a failure.
// A named driver is taken as it is, but also tried again when it fails.
// A display that refuses a connection is tried again a few times first, since
// a busy X server may turn one away. False when no visible driver started.
bool GuiStartVideo();
