// The viewer's engine for tests: headless (SDL's dummy video driver, no
// window), or with its main window built by attach on the X server.
#pragma once

#include "RovantaEngine.h"
#include "res.h"

#include "GuiFonts.h"
#include "GuiGlobals.h"

#include <unistd.h>

#include <clocale>
#include <cstdlib>

namespace viewertest {

// Before a headless engine is constructed.
inline void prepareHeadless()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    GuiSetDefaultFontMemory(VeraFontData(), VeraFontSize());
}

// Before an engine with a window is constructed: the X server and the build
// tree's data directory (the pictures under data/images/). False without them.
inline bool prepareOnX11()
{
    if (std::getenv("DISPLAY") == nullptr || chdir(ROVANTA_BUILD_DIR) != 0)
        return false;
    setenv("SDL_VIDEODRIVER", "x11", 1);
    GuiSetDefaultFontMemory(VeraFontData(), VeraFontSize());
    // The user's locale, as the program takes it at start: in the "C" locale
    // Xlib cannot encode the title's dash, and SDL drops the title (and leaks
    // the text it converted).
    std::setlocale(LC_ALL, "");
    return true;
}

// The main window at the design size, filled by attach; also MainAppWindow.
inline AppWindow* openMainWindow(RovantaEngine& engine)
{
    AppWindow* window =
        engine.createAppWindow(&engine, "viewer test", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1100, 720,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE, SDL_Color{200, 200, 200, 255});
    if (window) {
        MainAppWindow = window;
        engine.attach(window, false);
    }
    return window;
}

} // namespace viewertest
