// Index:
//   cursor      setCursor, moveCursor, free cursor, nearest point, status line
//   markers     setMark
//   view        resetView, zoomBy, zoomAt, centerOnCursor, updateDirection
#include "RovantaEngine.h"

#include "ControlId.h"
#include "InfoRows.h"
#include "Locale.h"
#include "Track.h"
#include "ViewProjection.h"
#include "WayPoint.h"
#include "WayPointLayer.h"

#include "GuiCairoPanel.h"
#include "GuiCheckBox.h"
#include "GuiComboBox.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

// A zoom of 1.0 is shown as 100%, so the range runs from 5% to 5000%.
const double kMinZoom = 0.05;
const double kMaxZoom = 50.0;
const double kPi = 3.141592653589793;

// Wraps _ in a plain function that can be handed to cursorStatusText as an argument.
const char* translate(const char* text)
{
    return _(text);
}

bool hasPoints(const Track* track)
{
    return track && track->getWayPointCount() > 0;
}

} // namespace

const TrackFigureCache& RovantaEngine::figures() const
{
    // The key and track are handed over on every call, so callers need not announce a change of
    // track.
    mFigures.use(currentKey(), currentTrack());
    return mFigures;
}

// [SECTION] cursor

void RovantaEngine::setCursor(int index)
{
    Track* track = currentTrack();
    if (!hasPoints(track))
        return;
    // Any move of the waypoint cursor ends the free mode, and the mode list is put back to match.
    mFreeCursorMode = false;
    if (mCursorMode && mCursorMode->getSelectedIndex() != 0) {
        mCursorMode->setSelectedIndex(0, false);
        mCursorMode->invalidate();
    }
    // A track without points has returned above, so the upper bound is at least 0 and clamp gets a
    // valid range.
    mCursor = std::clamp(index, 0, track->getWayPointCount() - 1);
    // Comes before centring, because the rotation set here changes where the cursor is projected.
    updateDirection();
    if (mCenterCursorEnabled || mFollowDirectionEnabled)
        centerOnCursor();
    updateCursorStatus();
    requestFrame();
}

void RovantaEngine::moveCursor(int delta)
{
    // Widened first, so a step past either end never overflows.
    const long target = static_cast<long>(mCursor) + delta;
    // One step past either end is let through for setCursor to cut. If lastWaypoint() is 9 and the
    // cursor 8, a delta of 5 gives 13, cut to 10 here and to 9 there.
    setCursor(static_cast<int>(std::clamp<long>(target, -1, static_cast<long>(lastWaypoint()) + 1)));
}

void RovantaEngine::setFreeCursorMode(bool enabled)
{
    Track* track = currentTrack();
    // The free cursor starts from the waypoint under the cursor. Without one the request falls to
    // the else branch, which puts the mode list back.
    if (enabled && hasPoints(track) && mCursor >= 0) {
        const WayPoint* p = track->getWayPoint(mCursor);
        mFreeCursorLatitude = p->getLatitude();
        mFreeCursorLongitude = p->getLongitude();
        mFreeCursorMode = true;
        // The view is laid flat because setFreeCursorPosition turns window positions into
        // coordinates on an unrotated view only.
        mView.mAngleX = mView.mAngleY = mView.mAngleZ = 0;
        mView.mRotation = 0.0;
        // Left on, following would let updateDirection turn the view again.
        mFollowDirectionEnabled = false;
        if (mFollowDirection) {
            mFollowDirection->mPressed = false;
            mFollowDirection->invalidate();
        }
        if (mPerspective) {
            mPerspective->setSelectedIndex(0, false);
            mPerspective->invalidate();
        }
        updateAngleInputs();
    } else {
        mFreeCursorMode = false;
        if (mCursorMode) {
            mCursorMode->setSelectedIndex(0, false);
            mCursorMode->invalidate();
        }
    }
    updateCursorStatus();
    requestFrame();
}

void RovantaEngine::setFreeCursorPosition(int windowX, int windowY)
{
    Track* track = currentTrack();
    if (!hasPoints(track) || !mCanvas)
        return;
    // The free cursor lives on the unrotated view.
    ViewState flat = mView;
    flat.mAngleX = flat.mAngleY = flat.mAngleZ = 0;
    flat.mRotation = 0.0;
    const ViewProjection projection(flat, projectionBox(track), *track);
    // The canvas origin is subtracted since the projection counts from the panel's corner, not the
    // window's.
    projection.unprojectFlat(windowX - mCanvas->mX, windowY - mCanvas->mY, mFreeCursorLatitude, mFreeCursorLongitude);
    // Must follow the unprojection, as centerOnCursor reads the free position just written.
    if (mCenterCursorEnabled)
        centerOnCursor();
    updateCursorStatus();
    requestFrame();
}

void RovantaEngine::selectNearestWaypoint(int windowX, int windowY)
{
    Track* track = currentTrack();
    if (!hasPoints(track) || !mCanvas)
        return;
    const double x = windowX - mCanvas->mX;
    const double y = windowY - mCanvas->mY;
    const ViewProjection projection = trackProjection(track);
    double best = 1e100;
    int bestIndex = 0;
    const int n = track->getWayPointCount();
    for (int i = 0; i < n; ++i) {
        const WayPoint* p = track->getWayPoint(i);
        double px = 0.0, py = 0.0;
        // Projected with the elevation as drawn, so the distance is measured to where the point
        // appears on screen and not to its place on the ground.
        projection.project(p->getLatitude(), p->getLongitude(),
                           projection.drawnElevation(p->getElevation(), mShowHeightEnabled), px, py, true);
        // Squares are enough for a comparison, so no root is taken.
        const double d = (px - x) * (px - x) + (py - y) * (py - y);
        // The strict test keeps the first of equal distances: where a round trip starts and ends
        // on one spot, the start is chosen.
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    setCursor(bestIndex);
}

bool RovantaEngine::showWayPointAt(int windowX, int windowY)
{
    // Reach around the pointer, in the canvas's units.
    const double kReach = 8.0;
    Track* track = currentTrack();
    // mWayPoints is a list apart from the track's own points, yet the track needs a point too: the
    // elevation of its first one goes into the projection.
    if (!mShowWaypointsEnabled || mWayPoints.empty() || !hasPoints(track) || !mCanvas)
        return false;
    const ViewProjection projection(mView, projectionBox(track), track->getWayPoint(0)->getElevation());
    const int near = wayPointNear(projectWayPoints(mWayPoints, projection, mShowHeightEnabled), windowX - mCanvas->mX,
                                  windowY - mCanvas->mY, kReach);
    if (near < 0)
        return false;
    setStatus(wayPointStatusText(*mWayPoints[near]));
    return true;
}

void RovantaEngine::updateCursorStatus()
{
    Track* track = currentTrack();
    // A negative cursor means that none is set.
    if (!track || mCursor < 0)
        return;
    CursorStatus status;
    status.fileName = std::filesystem::u8path(mPath).filename().u8string();
    status.track = track;
    status.cursor = mCursor;
    status.markA = mMarkA;
    status.markB = mMarkB;
    status.freeCursor = mFreeCursorMode;
    status.freeLatitude = mFreeCursorLatitude;
    status.freeLongitude = mFreeCursorLongitude;
    const std::string text = cursorStatusText(status, translate, &figures());
    // An empty text leaves the message shown before in place.
    if (!text.empty())
        setStatus(text);
}

// [SECTION] markers

void RovantaEngine::setMark(bool first)
{
    // A mark is the index of a waypoint, and a free position has no index.
    if (mFreeCursorMode) {
        setStatus(_("Marks require the waypoint cursor"));
        return;
    }
    if (!currentTrack() || mCursor < 0)
        return;
    (first ? mMarkA : mMarkB) = mCursor;
    updateMarkInfo();
    updateCursorStatus();
    requestFrame();
}

// [SECTION] view

void RovantaEngine::resetView()
{
    mView.mZoom = 1.0;
    mView.mPanX = mView.mPanY = 0.0;
    mView.mRotation = 0.0;
    mView.mAngleX = mView.mAngleY = mView.mAngleZ = 0;
    if (mPerspective) {
        mPerspective->setSelectedIndex(0, false);
        mPerspective->invalidate();
    }
    updateAngleInputs();
    // Comes last because it works on the view just reset. With following on it turns and pans the
    // view again, so the reset then ends in the direction of the first segment.
    setCursor(0);
    // Needed for a track without points, where setCursor returns before it asks for a frame.
    requestFrame();
}

namespace {

std::string zoomText(double zoom)
{
    return _("Zoom: ") + std::to_string(std::lround(zoom * 100.0)) + "%";
}

} // namespace

void RovantaEngine::zoomBy(double factor)
{
    // Steps multiply and stop at the bounds: 40 times 2 gives 50, not 80. The pan stays as it is.
    mView.mZoom = std::clamp(mView.mZoom * factor, kMinZoom, kMaxZoom);
    setStatus(zoomText(mView.mZoom));
    requestFrame();
}

void RovantaEngine::zoomAt(double factor, double canvasX, double canvasY)
{
    const double zoom = std::clamp(mView.mZoom * factor, kMinZoom, kMaxZoom);
    // The ratio really applied is passed, not the factor asked for: at zoom 40 a factor of 2 is
    // cut to 50, so the ratio is 1.25 and the pan agrees with the new zoom.
    mView = zoomedAbout(mView, zoom / mView.mZoom, canvasX, canvasY);
    // Exactly the clamped zoom, not the product rounded back.
    mView.mZoom = zoom;
    setStatus(zoomText(mView.mZoom));
    requestFrame();
}

void RovantaEngine::centerOnCursor()
{
    Track* track = currentTrack();
    if (!hasPoints(track) || mCursor < 0)
        return;
    double px = 0.0, py = 0.0;
    if (mFreeCursorMode)
        project(track, mFreeCursorLatitude, mFreeCursorLongitude, groundElevation(*track), px, py, false);
    else
        project(track, track->getWayPoint(mCursor), px, py, false);
    // In a view 800 wide, a point projected to x 300 gets a pan of 100, which takes it to the
    // middle at 400.
    mView.mPanX = mView.mWidth / 2.0 - px;
    mView.mPanY = mView.mHeight / 2.0 - py;
    requestFrame();
}

void RovantaEngine::optionChanged(int id, bool enabled)
{
    if (id == ID_CENTER_CURSOR && enabled)
        centerOnCursor();
    if (id == ID_FOLLOW_DIRECTION) {
        // updateDirection reads mFollowDirectionEnabled and not the argument, so the member has to
        // be set before this call. Switching off brings the rotation back to 0 and leaves the pan
        // alone.
        updateDirection();
        if (enabled)
            centerOnCursor();
    }
}

void RovantaEngine::updateDirection()
{
    Track* track = currentTrack();
    if (!mFollowDirectionEnabled || !track || track->getWayPointCount() < 2) {
        mView.mRotation = 0.0;
        return;
    }
    // The direction is that of the segment starting at the cursor. The last waypoint starts none
    // and takes the one before: with 10 points and the cursor at 9, i is 8. An unset cursor of -1
    // gives 0.
    const int i = std::clamp(mCursor, 0, track->getWayPointCount() - 2);
    const WayPoint* p1 = track->getWayPoint(i);
    const WayPoint* p2 = track->getWayPoint(i + 1);
    const double dx = p2->getLongitude() - p1->getLongitude();
    // Negated because y grows downwards on the canvas.
    const double dy = -(p2->getLatitude() - p1->getLatitude());
    // A stop (two equal points) has no direction: the view keeps its turn.
    if (dx == 0.0 && dy == 0.0)
        return;
    // Turns the view so that the segment points up. Due north gives atan2 -pi/2 and a rotation of
    // 0; due east gives 0 and a rotation of -pi/2, a quarter turn.
    mView.mRotation = -kPi / 2.0 - std::atan2(dy, dx);
}
