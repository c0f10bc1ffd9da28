// A RovantaEngine with its main window built by attach and laid out at the
// design size, on SDL's dummy video driver (no X server), for tests of the
// engine's operations and of onEvent with hand-made SDL events.
#pragma once

#include "RovantaEngine.h"

#include "Gpx.h"
#include "res.h"
#include "track_builder.h"

#include "GuiFonts.h"
#include "GuiGlobals.h"
#include "GuiWindow.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class EngineWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        GuiSetDefaultFontMemory(VeraFontData(), VeraFontSize());
    }

    void SetUp() override
    {
        // The pictures under data/images are made in the build tree.
        ASSERT_EQ(chdir(ROVANTA_BUILD_DIR), 0);
        engine = std::make_unique<RovantaEngine>();
        window = engine->createAppWindow(engine.get(), "main", 0, 0, 1100, 720, 0, SDL_Color{200, 200, 200, 255});
        ASSERT_NE(window, nullptr) << SDL_GetError();
        MainAppWindow = window;
        engine->attach(window, false);
        engine->layout(window);
    }
    void TearDown() override { MainAppWindow = nullptr; }

    // Opens a document of the given tracks as "walk.gpx".
    void open(std::vector<std::unique_ptr<Track>> tracks)
    {
        auto gpx = std::make_unique<Gpx>();
        gpx->setCreator("tests");
        gpx->setVersion("1.1");
        for (auto& track : tracks)
            gpx->addTrack(track.release());
        engine->adoptGpx(std::move(gpx), "/tmp/walk.gpx");
    }
    void open(std::unique_ptr<Track> track)
    {
        std::vector<std::unique_ptr<Track>> tracks;
        tracks.push_back(std::move(track));
        open(std::move(tracks));
    }

    // A raw event through onEvent, as the loop hands it over.
    void send(SDL_Event raw, AppWindow* to = nullptr)
    {
        GuiEvent ev;
        ev.type = GE_RawSDL;
        ev.window_id = (to ? to : window)->id;
        ev.raw = &raw;
        engine->onEvent(to ? to : window, ev);
    }
    void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = window->id;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        send(e);
    }
    void press(int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 type = SDL_MOUSEBUTTONDOWN)
    {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = window->id;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        send(e);
    }
    void motion(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window->id;
        e.motion.x = x;
        e.motion.y = y;
        send(e);
    }
    void wheel(int x, int y, int amountX, int amountY)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = window->id;
        e.wheel.x = amountX;
        e.wheel.y = amountY;
        e.wheel.mouseX = x;
        e.wheel.mouseY = y;
        send(e);
    }
    // A command from a control of the main window, as dispatchCommand sends it.
    void command(int cmdId, int sourceId)
    {
        GuiEvent ev;
        ev.type = GE_Command;
        ev.window_id = window->id;
        ev.cmd.cmd_id = cmdId;
        ev.cmd.source_id = sourceId;
        engine->onEvent(window, ev);
    }

    std::unique_ptr<RovantaEngine> engine;
    AppWindow* window = nullptr;
};

// n points due north from (47, 11), 1e-4 degrees apart, one every 10 s, 500 m up by 1 m each.
inline std::unique_ptr<Track> northTrack(int n, const std::string& name = "North")
{
    auto track = makeTrack({}, name);
    for (int i = 0; i < n; ++i) {
        auto* p = new WayPoint();
        p->setLatitude(47.0 + i * 1e-4);
        p->setLongitude(11.0);
        p->setElevation(500.0 + i);
        p->setSecond(1000 + 10 * i);
        track->addWayPoint(p);
    }
    return track;
}

} // namespace testsupport
