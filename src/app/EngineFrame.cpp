// Index:
//   frame       onFrame, presentMainWindow: lay out, draw, show, only when asked
//   drawing     drawTrack and the scene it draws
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
    if (aw == mWindow && testStepDue()) {
        mTestChecked = SDL_GetTicks();
        runTestStep(aw);
    }
    if (aw == mWindow && mTestmode && !mTestPassed)
        wakeAt(nextTestStepAt());
    if (aw == mWindow)
        watchMapRendering();
    if (!frameNeeded()) {
        // Timers still run (tooltip delay, auto-repeat, caret); they ask for
        // a frame when they change something.
        aw->main_window->update(GuiGetTicks());
        return;
    }
    if (aw == mWindow) {
        layout(aw);
        drawTrack();
        // The frame may have noted a view whose picture is to be asked for.
        watchMapRendering();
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

// The map's picture is rendered by a thread of its own, which must not touch
// the toolkit: it only wakes the loop once the picture is finished, and the
// loop's next pass takes it and draws a frame. A view whose frame showed the last
// picture moved gets its own picture once it has rested kMapRestMs, longer
// than the steps of a held button or a turn of the wheel, so a run of steps
// makes one picture.
void RovantaEngine::watchMapRendering()
{
    if (mMap.adoptRendered())
        requestFrame();
    if (mMap.pictureWanted()) {
        const Uint32 now = SDL_GetTicks();
        if (mMap.wantedView() != mMapViewSeen) {
            mMapViewSeen = mMap.wantedView();
            mMapViewSeenAt = now;
        }
        if (now - mMapViewSeenAt >= kMapRestMs)
            mMap.requestPicture();
        else
            wakeAt(mMapViewSeenAt + kMapRestMs);
    }
}

// [SECTION] drawing

TrackScene RovantaEngine::trackScene()
{
    TrackScene scene;
    Track* track = currentTrack();
    if (track && track->getWayPointCount() > 0) {
        scene.track = track;
        scene.key = currentKey();
        scene.box = projectionBox(track);
    }
    scene.view = mView;
    scene.showHeight = mShowHeightEnabled;
    scene.showDirect = mShowDirectEnabled;
    scene.showWaypoints = mShowWaypointsEnabled;
    scene.wayPoints = &mWayPoints;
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
    if (scene.track && mShowMapEnabled && !mMap.ways().empty()) {
        scene.background = &mMap;
        scene.backgroundRevision = mMap.beginFrame(scene.key, mView);
    }
    return scene;
}

void RovantaEngine::drawTrack()
{
    if (!mCanvas || !mCanvas->mCairo)
        return;
    adoptCanvasSize();
    const TrackScene scene = trackScene();
    if (mTrackCanvas.draw(mCanvas->mCairo, scene))
        mCanvas->contentChanged();
    drawStatistics();
}
