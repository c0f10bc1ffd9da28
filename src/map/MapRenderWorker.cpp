/*
 * Hands map requests to one background thread and its pictures back. request() stores a job under
 * mMutex and wakes run(), which draws with the mutex released and then leaves the result in
 * mFinished for take(). Image surfaces circulate through mSpare, with a single owner at each
 * moment.
 */
#include "MapRenderWorker.h"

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
                                             const std::vector<OsmWay>& ways, MapLabelImages& names,
                                             cairo_surface_t* reuse, const std::atomic<bool>* abandon,
                                             const MapDrawingList* list)
{
    auto picture = std::make_unique<MapPicture>(key, projection);
    const MapView view = groundMapView(key.view, projection);
    MapDrawnRows drawn(mapCacheRegion(view));
    picture->image = MapCache::render(
        key, [&](cairo_t* cr) { drawMapGeometry(cr, ways, view, kPixelMapDetail, abandon, list, &drawn); }, reuse);
    MapCache::noteDrawn(picture->image, key, drawn);
    // Read after the geometry and before the names, so a request arriving while the names are made
    // no longer discards this picture.
    picture->abandoned = abandon && abandon->load(std::memory_order_relaxed);
    if (!picture->abandoned)
        picture->labels = makeMapLabelSprites(ways, view, names);
    return picture;
}

MapRenderWorker::~MapRenderWorker()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Set under the mutex so that run() can't miss it between testing its condition and going
        // to sleep; mNewer cuts short a drawing in progress.
        mStop = true;
        mNewer = true;
    }
    mWake.notify_all();
    if (mThread.joinable())
        mThread.join();
    if (mSpare)
        cairo_surface_destroy(mSpare);
}

void MapRenderWorker::request(const MapCacheKey& key, const ViewProjection& projection, MapWays ways)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mRequest = Request{key, projection, std::move(ways)};
        mNewer = true;
        if (!mThread.joinable())
            mThread = std::thread(&MapRenderWorker::run, this);
    }
    mWake.notify_one();
}

bool MapRenderWorker::busy() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Both change under one lock in run(), so no gap shows between a request being picked up and
    // its drawing.
    return mRequest.has_value() || mRendering;
}

bool MapRenderWorker::drawing() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRendering;
}

std::unique_ptr<MapPicture> MapRenderWorker::take()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return std::move(mFinished);
}

void MapRenderWorker::recycle(cairo_surface_t* image)
{
    if (!image)
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    // One spare is kept at most, the latest.
    if (mSpare)
        cairo_surface_destroy(mSpare);
    mSpare = image;
}

std::size_t MapRenderWorker::abandoned() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mAbandoned;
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
        // Cleared under the same lock that takes the job, so a request made from here on sets it
        // again and is not lost.
        mNewer = false;
        mRendering = true;
        // Emptying mSpare keeps recycle() from destroying the image while it is being drawn into.
        cairo_surface_t* reuse = std::exchange(mSpare, nullptr);
        lock.unlock();
        // An expired weak pointer locks to null, so new ways allocated at the address of freed
        // ones are not mistaken for them.
        if (mListedWays.lock() != job.ways || !mList) {
            mList.emplace(*job.ways);
            mListedWays = job.ways;
        }
        std::unique_ptr<MapPicture> picture =
            renderMapPicture(job.key, job.projection, *job.ways, mNames, reuse, &mNewer, &*mList);
        lock.lock();
        mRendering = false;
        if (picture->abandoned) {
            ++mAbandoned;
            // The exchange leaves the picture without an image, so its destructor doesn't destroy
            // the spare.
            if (!mSpare)
                mSpare = std::exchange(picture->image, nullptr);
            continue;
        }
        if (mFinished && !mSpare)
            mSpare = std::exchange(mFinished->image, nullptr);
        mFinished = std::move(picture);
        if (mNotice) {
            // The notice may call take() or busy(), which lock this same mutex and would deadlock
            // if it were still held.
            lock.unlock();
            mNotice();
            lock.lock();
        }
    }
}
