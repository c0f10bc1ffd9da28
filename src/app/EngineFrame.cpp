// Index:
//   frame       onFrame, presentMainWindow: lay out, draw, show, only when asked
//   drawing     drawTrack and the scene it draws
//   events      onEvent
#include "RovantaEngine.h"

#include "Track.h"
#include "WayPoint.h"

#include "GuiCairoPanel.h"
#include "GuiTicks.h"
#include "GuiWindow.h"

// [SECTION] frame

namespace {

void showWindow(AppWindow* aw)
{
    aw->main_window->update(GuiGetTicks());
    aw->main_window->render(aw->renderer);
    SDL_RenderPresent(aw->renderer);
}

} // namespace

void RovantaEngine::onFrame(AppWindow* aw)
{
    if (!aw->main_window)
        return;
    if (!frameNeeded()) {
        // Timers still run (tooltip delay, auto-repeat, caret); they ask for
        // a frame when they change something.
        aw->main_window->update(GuiGetTicks());
        return;
    }
    if (aw == mWindow) {
        layout(aw);
        drawTrack();
    }
    showWindow(aw);
}

void RovantaEngine::presentMainWindow()
{
    if (!mWindow || !mWindow->main_window)
        return;
    layout(mWindow);
    drawTrack();
    // A window just made may not be on the screen before the system has
    // heard of it; its events stay queued for the loop.
    SDL_PumpEvents();
    showWindow(mWindow);
}

// [SECTION] drawing

TrackScene RovantaEngine::trackScene() const
{
    TrackScene scene;
    Track* track = currentTrack();
    if (track && track->getWayPointCount() > 0) {
        scene.track = track;
        scene.box = projectionBox(track);
    }
    scene.view = viewState();
    scene.showHeight = mShowHeightEnabled;
    scene.showDirect = mShowDirectEnabled;
    scene.showWaypoints = mShowWaypointsEnabled;
    scene.markA = mMarkA;
    scene.markB = mMarkB;
    scene.cursor = mCursor;
    scene.freeCursorMode = mFreeCursorMode;
    scene.freeCursorLatitude = mFreeCursorLatitude;
    scene.freeCursorLongitude = mFreeCursorLongitude;
    scene.flagStart = mFlagStart;
    scene.flagFinish = mFlagFinish;
    scene.flagA = mFlagA;
    scene.flagB = mFlagB;
    // The map background (drawCachedMap, drawMapLegend) is drawn through
    // scene.drawMap once a map can be loaded.
    return scene;
}

void RovantaEngine::drawTrack()
{
    if (!mCanvas || !mCanvas->mCairo)
        return;
    if (mTrackCanvas.draw(mCanvas->mCairo, trackScene()))
        mCanvas->contentChanged();
    // The statistics graph (mStatCanvas) is drawn here, for a shown track,
    // once it exists; until then the panel shows its own white.
}

// [SECTION] events

void RovantaEngine::onEvent(AppWindow* aw, GuiEvent& ev)
{
    // Whatever an event changes shows in the next frame.
    requestFrame();
    if (ev.type != GE_RawSDL || ev.raw == nullptr)
        return;
    // The toolkit leaves SDL_QUIT (Ctrl+C, SIGTERM, session end) to the
    // application while a window is open; without this the program would not stop.
    if (ev.raw->type == SDL_QUIT) {
        shutdown();
        return;
    }
    if (aw && aw->main_window)
        aw->main_window->handleEvent(ev);
}
