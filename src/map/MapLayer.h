// The map under the track view: the loaded ways, a revision that changes with
// them, and their picture. At rest the map comes from the cached image with
// geometry and names; while the view moves (each frame another view that the
// image does not fit) only the geometry is drawn, directly and with coarser
// edges, so that turning and zooming stay smooth. The legend lies over both.
#pragma once

#include "MapCache.h"
#include "MapLegend.h"
#include "OsmMap.h"
#include "TrackBackground.h"
#include "TrackKey.h"
#include "ViewProjection.h"

#include <cairo.h>

#include <cstddef>
#include <string>
#include <vector>

struct ViewState;
class ViewProjection;

class MapLayer : public TrackBackground
{
public:
    // The legend's names go through `translate`.
    explicit MapLayer(MapTextTranslation translate);
    MapLayer(const MapLayer&) = delete;
    MapLayer& operator=(const MapLayer&) = delete;

    // [the map] Each change of the ways gives a new revision.
    void show(std::vector<OsmWay> ways, const std::string& path);
    void clear();
    const std::vector<OsmWay>& ways() const { return mMapWays; }
    const std::string& path() const { return mMapPath; }
    std::size_t revision() const { return mMapRevision; }
    // The box of every node of the ways; false without a node.
    bool extent(GeoBox& box) const;
    // The legend over the map; hidden where it would cover the track.
    void showLegend(bool shown) { mLegendShown = shown; }
    bool legendShown() const { return mLegendShown; }

    // [frames] Decides how the coming frame draws the map for the track and
    // the view: moving (the view differs from the last frame's and the cached
    // image does not fit it) or at rest. Returns a number that changes whenever
    // that picture does (the legend shown or not included).
    std::size_t beginFrame(const TrackKey& track, const ViewState& view);
    // Whether the frame begun last shows a moving view: the frame after it,
    // at rest, renders the cached image with the names.
    bool moving() const { return mMoving; }
    // Draws the frame begun last.
    void draw(cairo_t* cr, const ViewState& view, const ViewProjection& projection) override;

private:
    MapTextTranslation mTranslate;
    std::string mMapPath;
    std::vector<OsmWay> mMapWays;
    std::size_t mMapRevision = 0;
    GeoBox mExtent;
    bool mHasExtent = false;
    MapCache mMapCache;
    MapCacheKey mLastMapKey; // of the frame begun last
    bool mMoving = false;
    bool mLegendShown = true;
};
