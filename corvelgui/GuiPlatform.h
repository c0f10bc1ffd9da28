// Platform switches of the toolkit: the Wine check that selects software
// rendering, the Windows DPI-awareness hint (only an SDL hint elsewhere), and
// the places the file chooser offers in its drive box.
#pragma once

#include <string>
#include <vector>

bool isRunningUnderWine();

void GuiSetWindowsDpiAware(bool on);
bool GuiWindowsDpiAware();
// Sets or resets the SDL hint "SDL_WINDOWS_DPI_AWARENESS" from the switch.
void GuiApplyWindowsDpiHint();

struct GuiDriveChoice
{
    int id;
    std::string label;
};

// The file chooser's drive choices, each label a directory to go to: the root
// "/" (id 0), and the home directory (id 1) when HOME names one.
std::vector<GuiDriveChoice> GuiDriveChoices();
