// The timed tour of --testmode: eight steps over the test track and map that
// switch tracks, zoom, move the cursor, set both markers, resize the window
// and reset the view. A failed check throws to the entry point (status 1).
#include "RovantaEngine.h"

#include "Gpx.h"
#include "Track.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace {

void require(bool ok, const char* message)
{
    if (!ok)
        throw std::runtime_error(message);
}

bool loaded(cairo_surface_t* flag)
{
    return flag && cairo_surface_status(flag) == CAIRO_STATUS_SUCCESS;
}

const int kTourWidth = 1000;
const int kTourHeight = 700;

} // namespace

bool RovantaEngine::testStepDue() const
{
    // Once passed, the loop is ending; the tour does not start over.
    return mTestmode && !mTestPassed && static_cast<Sint32>(SDL_GetTicks() - nextTestStepAt()) >= 0;
}

Uint32 RovantaEngine::nextTestStepAt() const
{
    return mTestChecked + static_cast<Uint32>(400.0 / mTestSpeed);
}

void RovantaEngine::runTestStep(AppWindow* aw)
{
    const unsigned step = mTestStep++;
    requestFrame();
    switch (step) {
    case 0: {
        const Track* track = currentTrack();
        require(mGpx && mGpx->getTrackCount() > 1 && track && track->getWayPointCount() > 2, "Test GPX tracks missing");
        require(!mMap.ways().empty(), "Test OSM map missing");
        require(loaded(mFlagStart) && loaded(mFlagFinish) && loaded(mFlagA) && loaded(mFlagB), "Flag assets missing");
        break;
    }
    case 1:
        selectTrack(1);
        require(mSelectedTrack == 1, "Track switch failed");
        break;
    case 2:
        zoomBy(1.25);
        require(mView.mZoom > 1.0, "Zoom in failed");
        break;
    case 3:
        moveCursor(1);
        require(mCursor == 1, "Cursor movement failed");
        setMark(true);
        break;
    case 4:
        setCursor(lastWaypoint());
        setMark(false);
        require(mMarkA == 1 && mMarkB == lastWaypoint(), "Track marks failed");
        break;
    case 5: SDL_SetWindowSize(aw->window, kTourWidth, kTourHeight); break;
    case 6: {
        int w = 0, h = 0;
        SDL_GetWindowSize(aw->window, &w, &h);
        require(w == kTourWidth && h == kTourHeight, "Resize failed");
        zoomBy(0.8);
        resetView();
        selectTrack(0);
        break;
    }
    default:
        mTestPassed = true;
        SDL_Log("Test mode: passed");
        shutdown();
        return;
    }
    SDL_Log("Test tour step %u passed", mTestStep);
}
