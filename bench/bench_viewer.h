// Shared by the viewer's benchmarks: the main window on a real SDL window and
// a long hike of a million points.
#pragma once

#include "RovantaEngine.h"

#include "Gpx.h"
#include "Track.h"
#include "WayPoint.h"
#include "res.h"

#include "GuiFonts.h"
#include "GuiGlobals.h"

#include <cmath>
#include <memory>
#include <random>

#include <unistd.h>

inline AppWindow* openMainWindow(RovantaEngine& engine)
{
    AppWindow* aw = engine.createAppWindow(&engine, "bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1100,
                                           720, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE,
                                           SDL_Color{200, 200, 200, 255});
    MainAppWindow = aw;
    engine.attach(aw, false);
    return aw;
}

inline bool prepareViewerBench()
{
    GuiSetDefaultFontMemory(VeraFontData(), VeraFontSize());
    return chdir(ROVANTA_BUILD_DIR) == 0;  // data/images beside the program
}

// A long hike of a million points, about a metre apart, one a second.
inline std::unique_ptr<Gpx> millionPoints()
{
    auto gpx = std::make_unique<Gpx>();
    Track* track = new Track();
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 1.0);
    double lat = 46.5, lon = 7.5, ele = 600, heading = 0;
    for (int i = 0; i < 1000000; ++i) {
        heading += 0.002 * noise(random);
        lat += 1e-5 * std::cos(heading);
        lon += 1.4e-5 * std::sin(heading);
        ele += 0.05 * std::sin(i * 3e-4);
        WayPoint* p = new WayPoint();
        p->setLatitude(lat);
        p->setLongitude(lon);
        p->setElevation(ele);
        p->setSecond(1600000000 + i);
        track->addWayPoint(p);
    }
    gpx->addTrack(track);
    return gpx;
}
