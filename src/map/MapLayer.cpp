#include "MapLayer.h"

#include "MapGeometry.h"
#include "MapLabels.h"
#include "MapView.h"
#include "ViewProjection.h"

#include <utility>

namespace {

// The map lies in the ground plane: one projection for all nodes, its
// trigonometry worked out once.
MapView mapView(const ViewState& view, const ViewProjection& projection)
{
    MapView map;
    map.width = view.mWidth;
    map.height = view.mHeight;
    map.zoom = view.mZoom;
    map.project = [projection](double latitude, double longitude, double& x, double& y) {
        projection.projectGround(latitude, longitude, x, y);
    };
    return map;
}

} // namespace

MapLayer::MapLayer(MapTextTranslation translate) : mTranslate(translate)
{
}

void MapLayer::show(std::vector<OsmWay> ways, const std::string& path)
{
    mMapWays = std::move(ways);
    mMapPath = path;
    ++mMapRevision;
    mHasExtent = false;
    for (const OsmWay& way : mMapWays)
        for (const OsmPoint& p : way.points) {
            if (!mHasExtent)
                mExtent = GeoBox{p.latitude, p.latitude, p.longitude, p.longitude};
            include(mExtent, p.latitude, p.longitude);
            mHasExtent = true;
        }
}

void MapLayer::clear()
{
    mMapWays.clear();
    mMapPath.clear();
    ++mMapRevision;
    mHasExtent = false;
}

bool MapLayer::extent(GeoBox& box) const
{
    if (mHasExtent)
        box = mExtent;
    return mHasExtent;
}

std::size_t MapLayer::beginFrame(const TrackKey& track, const ViewState& view)
{
    const MapCacheKey key{track, view, mMapRevision};
    mMoving = !mMapCache.isReusableFor(key) && key != mLastMapKey;
    mLastMapKey = key;
    return (mMapRevision * 2 + (mMoving ? 0 : 1)) * 2 + (mLegendShown ? 1 : 0);
}

void MapLayer::draw(cairo_t* cr, const ViewState& view, const ViewProjection& projection)
{
    const MapView map = mapView(view, projection);
    if (mMoving) {
        cairo_save(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
        drawMapGeometry(cr, mMapWays, map);
        cairo_restore(cr);
    } else {
        mMapCache.draw(cr, mLastMapKey, [&](cairo_t* c) {
            drawMapGeometry(c, mMapWays, map);
            drawMapLabels(c, mMapWays, map);
        });
    }
    if (mLegendShown)
        drawMapLegend(cr, view.mWidth, view.mHeight, mTranslate);
}
