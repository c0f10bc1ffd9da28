// Platform switches of the toolkit: the Wine check that selects software
// rendering, and the Windows DPI-awareness hint (only an SDL hint elsewhere).
#pragma once

bool isRunningUnderWine();

void GuiSetWindowsDpiAware(bool on);
bool GuiWindowsDpiAware();
// Sets or resets the SDL hint "SDL_WINDOWS_DPI_AWARENESS" from the switch.
void GuiApplyWindowsDpiHint();
