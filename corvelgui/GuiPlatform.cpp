/*
 * Answers platform questions from environment variables and one process-wide switch, which reaches
 * SDL only when GuiApplyWindowsDpiHint runs.
 */
#include "GuiPlatform.h"

#include <SDL.h>

#include <cstdlib>

namespace {
bool g_windowsDpiAware = false;
}

bool isRunningUnderWine()
{
    return std::getenv("WINEUSERNAME") != nullptr;
}

void GuiSetWindowsDpiAware(bool on)
{
    g_windowsDpiAware = on;
}

bool GuiWindowsDpiAware()
{
    return g_windowsDpiAware;
}

void GuiApplyWindowsDpiHint()
{
    if (g_windowsDpiAware)
        SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    else
        SDL_ResetHint(SDL_HINT_WINDOWS_DPI_AWARENESS);
}

std::vector<GuiDriveChoice> GuiDriveChoices()
{
    std::vector<GuiDriveChoice> choices{{0, "/"}};
    const char* home = std::getenv("HOME");
    // With HOME unset or empty only the root is offered, since an empty label names no directory.
    if (home && *home)
        choices.push_back({1, home});
    return choices;
}
