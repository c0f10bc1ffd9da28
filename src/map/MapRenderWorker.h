// Renders map pictures on a thread of their own, so that no frame waits for
// one: the frame asks for the picture of its view and goes on showing the
// last picture it has, and takes the new one once it is finished. Only the
// newest request counts: one not yet begun is replaced by a newer one, and a
// finished picture not yet taken by the one finished after it. The worker
// draws into image surfaces of its own and reads the ways through a shared
// pointer, so nothing it touches changes under it.
#pragma once

#include "MapCache.h"
#include "MapLabelSprites.h"
#include "OsmMap.h"
#include "ViewProjection.h"

#include <cairo.h>

#include <condition_variable>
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
};

// The picture of `ways` for the key's view, in the calling thread, its
// names' images from `names`.
std::unique_ptr<MapPicture> renderMapPicture(const MapCacheKey& key, const ViewProjection& projection,
                                             const std::vector<OsmWay>& ways, MapLabelImages& names);

class MapRenderWorker
{
public:
    MapRenderWorker() = default;
    // Waits for a picture being rendered, then ends the thread.
    ~MapRenderWorker();
    MapRenderWorker(const MapRenderWorker&) = delete;
    MapRenderWorker& operator=(const MapRenderWorker&) = delete;

    void request(const MapCacheKey& key, const ViewProjection& projection, MapWays ways);
    // A request waits or is being rendered.
    bool busy() const;
    // The picture finished last, or null.
    std::unique_ptr<MapPicture> take();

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
    std::unique_ptr<MapPicture> mFinished;
    MapLabelImages mNames; // the thread's own
    std::thread mThread; // started with the first request
};
