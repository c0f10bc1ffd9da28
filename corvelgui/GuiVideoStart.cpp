/*
 * Brings up SDL video in a bounded retry loop, where a start on a windowless driver is undone and
 * counts as a failed attempt, like an error from SDL.
 */
#include "GuiVideoStart.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {
const int kAttempts = 5;
const Uint32 kRetryDelayMs = 200;

bool showsWindows(const char* driver)
{
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}
} // namespace

bool GuiStartVideo()
{
    const char* named = std::getenv("SDL_VIDEODRIVER");
    const bool driverNamed = named && *named;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            if (driverNamed || showsWindows(SDL_GetCurrentVideoDriver()))
                return true;
            // SDL counts subsystem starts, so without this the next attempt would keep the same
            // driver instead of choosing again.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        } else {
            SDL_Log("Videosystem nicht gestartet (Versuch %d): %s", attempt, SDL_GetError());
        }
        // Five failed attempts make four waits, about 800 ms in all.
        if (attempt < kAttempts)
            SDL_Delay(kRetryDelayMs);
    }
    SDL_Log("Keine Anzeige erreichbar: kein Fenster kann gezeigt werden (DISPLAY=%s)",
            std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
    return false;
}
