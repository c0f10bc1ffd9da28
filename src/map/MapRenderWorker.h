// Renders map pictures on a thread of their own, so that no frame waits for
// one: the frame asks for the picture of its view and goes on showing the
// last picture it has, and takes the new one once it is finished. Only the
// newest request counts: one not yet begun is replaced by a newer one, one
// being made is abandoned when a newer one arrives (the geometry pass
// leaves out the ways still to come), and a finished picture not yet taken
// is replaced by the one finished after it.
// The worker draws into image surfaces of its own and reads the ways through
// a shared pointer, so nothing it touches changes under it; the images of
// pictures no longer shown come back to it to be drawn into again. The ways'
// drawing list is made once for each set of ways.
#pragma once

#include "MapCache.h"
#include "MapGeometry.h"
#include "MapLabelSprites.h"
#include "OsmMap.h"
#include "ViewProjection.h"

#include <cairo.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using MapWays = std::shared_ptr<const std::vector<OsmWay>>;

// A finished picture: the geometry image of the cache and the placed names.
struct MapPicture
{
    MapPicture(const MapCacheKey& key, const ViewProjection& projection);
    ~MapPicture();
    MapPicture(const MapPicture&) = delete;
    MapPicture& operator=(const MapPicture&) = delete;

    MapCacheKey key;
    ViewProjection projection;        // of key's view, the pan included
    cairo_surface_t* image = nullptr; // null once handed over
    std::vector<MapLabelSprite> labels;
    bool abandoned = false; // left unfinished: neither image nor names are whole
};

// The picture of `ways` for the key's view, in the calling thread, its
// names' images from `names`, drawn into `reuse` (MapCache::render), the
// ways taken from `list` (their MapDrawingList, made here without one).
// Once `abandon` is set the rest of the picture is left out.
std::unique_ptr<MapPicture> renderMapPicture(const MapCacheKey& key, const ViewProjection& projection,
                                             const std::vector<OsmWay>& ways, MapLabelImages& names,
                                             cairo_surface_t* reuse = nullptr,
                                             const std::atomic<bool>* abandon = nullptr,
                                             const MapDrawingList* list = nullptr);

class MapRenderWorker
{
public:
    MapRenderWorker() = default;
    // Abandons a picture being rendered, waits for it, then ends the thread.
    ~MapRenderWorker();
    MapRenderWorker(const MapRenderWorker&) = delete;
    MapRenderWorker& operator=(const MapRenderWorker&) = delete;

    // Called on the worker's thread whenever a picture is finished (it must
    // not touch the toolkit). Set before the first request.
    void setNotice(std::function<void()> notice) { mNotice = std::move(notice); }
    void request(const MapCacheKey& key, const ViewProjection& projection, MapWays ways);
    // A request waits or is being rendered.
    bool busy() const;
    // A picture is being rendered now.
    bool drawing() const;
    // The picture finished last, or null.
    std::unique_ptr<MapPicture> take();
    // Hands back the image of a picture no longer shown (any thread): the
    // next picture is drawn into it.
    void recycle(cairo_surface_t* image);
    // Pictures left unfinished for a newer request, so far.
    std::size_t abandoned() const;

private:
    struct Request
    {
        MapCacheKey key;
        ViewProjection projection;
        MapWays ways;
    };
    void run();

    mutable std::mutex mMutex;
    std::condition_variable mWake;
    std::optional<Request> mRequest;
    bool mRendering = false;
    bool mStop = false;
    std::atomic<bool> mNewer{false}; // a request came after the one being made
    std::size_t mAbandoned = 0;
    cairo_surface_t* mSpare = nullptr; // an image to draw the next picture into
    std::unique_ptr<MapPicture> mFinished;
    std::function<void()> mNotice;
    MapLabelImages mNames; // the thread's own
    // The drawing list of the ways drawn last, made once per set of ways
    // (the thread's own; the ways are not kept alive for it).
    std::weak_ptr<const std::vector<OsmWay>> mListedWays;
    std::optional<MapDrawingList> mList;
    std::thread mThread; // started with the first request
};
