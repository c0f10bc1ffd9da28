// The map background of the track view: the cached image of geometry and
// names, drawn directly (geometry only, the visible part) while the view moves
// so that turning and zooming stay smooth, and the legend over it.
#include "RovantaEngine.h"

#include "Locale.h"
#include "MapGeometry.h"
#include "MapLabels.h"
#include "MapLegend.h"
#include "ViewProjection.h"
#include "Track.h"
#include "WayPoint.h"

#include "GuiCairoPanel.h"

MapCacheKey RovantaEngine::mapCacheKey(Track* track) const
{
    const ViewState& view = mView;
    MapCacheKey key;
    key.track = track;
    key.width = view.mWidth;
    key.height = view.mHeight;
    key.zoom = view.mZoom;
    key.angleX = view.mAngleX;
    key.angleY = view.mAngleY;
    key.angleZ = view.mAngleZ;
    key.rotation = view.mRotation;
    key.revision = mMapRevision;
    key.panX = view.mPanX;
    key.panY = view.mPanY;
    return key;
}

MapView RovantaEngine::mapView(Track* track) const
{
    const ViewState& state = mView;
    MapView view;
    view.width = state.mWidth;
    view.height = state.mHeight;
    view.zoom = state.mZoom;
    // The map lies in the ground plane: every node at the first point's height.
    // One projection for all nodes: its trigonometry is worked out once.
    const double ground = track->getWayPoint(0)->getElevation();
    const ViewProjection projection(state, projectionBox(track), ground);
    view.project = [projection, ground](double latitude, double longitude, double& x, double& y) {
        projection.project(latitude, longitude, ground, x, y, true);
    };
    return view;
}

bool RovantaEngine::mapViewMoving(const MapCacheKey& key) const
{
    if (mMapCache.isReusableFor(key))
        return false;
    const MapCacheKey& last = mLastMapKey;
    return !(last.track == key.track && last.width == key.width && last.height == key.height &&
             last.zoom == key.zoom && last.angleX == key.angleX && last.angleY == key.angleY &&
             last.angleZ == key.angleZ && last.rotation == key.rotation && last.revision == key.revision &&
             last.panX == key.panX && last.panY == key.panY);
}

void RovantaEngine::drawMapGeometry(cairo_t* cr, Track* track)
{
    ::drawMapGeometry(cr, mMapWays, mapView(track));
}

void RovantaEngine::drawCachedMap(cairo_t* cr, Track* track)
{
    const MapCacheKey key = mapCacheKey(track);
    const bool moving = mapViewMoving(key);
    mLastMapKey = key;
    if (moving) {
        // Coarser edges for the frames of a moving view; the frame at rest
        // draws the cached image at full quality.
        cairo_save(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
        drawMapGeometry(cr, track);
        cairo_restore(cr);
        // One more frame once the view rests, which renders the cache with names.
        GuiEngine::requestFrame();
        return;
    }
    const MapView view = mapView(track);
    mMapCache.draw(cr, key, [&](cairo_t* c) {
        ::drawMapGeometry(c, mMapWays, view);
        drawMapLabels(c, mMapWays, view);
    });
}

void RovantaEngine::destroyMapCache()
{
    mMapCache.destroy();
}

void RovantaEngine::drawMapLegend(cairo_t* cr)
{
    if (mCanvas)
        ::drawMapLegend(cr, mCanvas->mW, mCanvas->mH, _);
}
