// The map under the track view: the loaded ways, a revision that changes with
// them, and their picture. The picture (the geometry in a cached image three
// canvas sizes each way, and the placed names) is rendered off the frame by
// a worker thread; a frame whose view the picture fits paints it, a frame of
// another view paints the last picture moved, turned and scaled onto the new
// view with its names upright at their new places, and notes its view, whose
// picture the worker is asked for once the view rests. Only before the first
// picture of a map, track or canvas size is the geometry drawn directly (and
// its picture asked for at once). The picture shown before stays until the
// next one is asked for, so a view going back to it (a zoom in and out) is
// at rest at once. The legend lies over it all.
#pragma once

#include "MapCache.h"
#include "MapLabelSprites.h"
#include "MapLegend.h"
#include "MapRenderWorker.h"
#include "OsmMap.h"
#include "TrackBackground.h"
#include "TrackKey.h"
#include "ViewProjection.h"

#include <cairo.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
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
    const std::vector<OsmWay>& ways() const { return *mMapWays; }
    const std::string& path() const { return mMapPath; }
    std::size_t revision() const { return mMapRevision; }
    // The box of every node of the ways; false without a node.
    bool extent(GeoBox& box) const;
    // The legend over the map; hidden where it would cover the track.
    void showLegend(bool shown) { mLegendShown = shown; }
    bool legendShown() const { return mLegendShown; }

    // [frames] Notes the track and view of the coming frame. Returns a number
    // that changes whenever the picture drawn for them does (the legend shown
    // or not included).
    std::size_t beginFrame(const TrackKey& track, const ViewState& view);
    // Whether the picture fits the frame begun last.
    bool atRest() const { return mAtRest; }
    // Draws the frame begun last.
    void draw(cairo_t* cr, const ViewState& view, const ViewProjection& projection) override;

    // [the worker] Takes a picture the worker has finished, if it is one of
    // this map, track and canvas size; true when the next frame shows it.
    bool adoptRendered();
    // A picture is being rendered or waits to be.
    bool rendering() const { return mWorker.busy(); }
    // Called on the worker's thread when a picture is finished, so the loop
    // need not look for it (MapRenderWorker::setNotice).
    void setPictureNotice(std::function<void()> notice) { mWorker.setNotice(std::move(notice)); }
    // A frame that shows the last picture moved only notes its view: the
    // caller asks for its picture once the view has rested, so a run of
    // steps (a held button, a turn of the wheel) makes one picture, not one
    // per step. Without a picture to move, the first frame asks at once.
    bool pictureWanted() const { return mWanted.has_value(); }
    // Changes with every view noted.
    std::size_t wantedView() const { return mWantedViews; }
    // Asks the worker for the picture of the view noted last.
    void requestPicture();

private:
    // A picture the layer holds: its geometry, the projection it was drawn
    // for and its placed names.
    struct Picture
    {
        MapCache cache;
        std::optional<ViewProjection> projection;
        std::vector<MapLabelSprite> labels;

        void swap(Picture& other);
        void clear();
    };

    bool paintMoved(cairo_t* cr, const ViewProjection& projection);
    // Paints `image` through `toPicture` (this canvas to its pixels) fetched
    // into mMoved; false, with nothing painted, where that cannot be done.
    bool paintFetched(cairo_t* cr, cairo_surface_t* image, const cairo_matrix_t& toPicture);
    void dropPicture();

    MapTextTranslation mTranslate;
    std::string mMapPath;
    MapWays mMapWays;
    std::size_t mMapRevision = 0;
    Picture mShown;
    // The picture shown before, kept until a view it does not fit asks for
    // a new one (whose image it then becomes): a view going back to it, as
    // a zoom in and out does, shows it again at once.
    Picture mPrevious;
    std::size_t mPictures = 0; // pictures adopted or shown again
    MapCacheKey mKey;          // of the frame begun last
    bool mAtRest = false;
    std::optional<MapCacheKey> mRequested; // the view asked of the worker last
    std::optional<MapCacheKey> mWanted;    // the view noted and not asked for yet
    std::optional<ViewProjection> mWantedProjection;
    std::size_t mWantedViews = 0;
    bool mLegendShown = true;
    MapLegendPicture mLegend;
    // The turned picture as the canvas of a moving view sees it.
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> mMoved{nullptr, cairo_surface_destroy};
    GeoBox mExtent;
    bool mHasExtent = false;
    MapRenderWorker mWorker; // last member: ended before what it renders for
};
