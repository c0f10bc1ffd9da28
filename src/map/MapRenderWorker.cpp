#include "MapRenderWorker.h"

#include "MapGeometry.h"

#include <utility>

MapPicture::MapPicture(const MapCacheKey& k, const ViewProjection& p) : key(k), projection(p)
{
}

MapPicture::~MapPicture()
{
    if (image)
        cairo_surface_destroy(image);
}

std::unique_ptr<MapPicture> renderMapPicture(const MapCacheKey& key, const ViewProjection& projection,
                                             const std::vector<OsmWay>& ways, MapLabelImages& names)
{
    auto picture = std::make_unique<MapPicture>(key, projection);
    const MapView view = groundMapView(key.view, projection);
    picture->image = MapCache::render(key, [&](cairo_t* cr) { drawMapGeometry(cr, ways, view); });
    picture->labels = makeMapLabelSprites(ways, view, names);
    return picture;
}

MapRenderWorker::~MapRenderWorker()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = true;
    }
    mWake.notify_all();
    if (mThread.joinable())
        mThread.join();
}

void MapRenderWorker::request(const MapCacheKey& key, const ViewProjection& projection, MapWays ways)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mRequest = Request{key, projection, std::move(ways)};
        if (!mThread.joinable())
            mThread = std::thread(&MapRenderWorker::run, this);
    }
    mWake.notify_one();
}

bool MapRenderWorker::busy() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRequest.has_value() || mRendering;
}

std::unique_ptr<MapPicture> MapRenderWorker::take()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return std::move(mFinished);
}

void MapRenderWorker::run()
{
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        mWake.wait(lock, [this] { return mStop || mRequest.has_value(); });
        if (mStop)
            return;
        Request job = std::move(*mRequest);
        mRequest.reset();
        mRendering = true;
        lock.unlock();
        std::unique_ptr<MapPicture> picture = renderMapPicture(job.key, job.projection, *job.ways, mNames);
        lock.lock();
        mRendering = false;
        mFinished = std::move(picture);
    }
}
