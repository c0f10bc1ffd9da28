#include "MapLayer.h"

#include "MapGeometry.h"
#include "MapMovedPicture.h"
#include "MapView.h"
#include "ViewProjection.h"

#include <cmath>
#include <memory>
#include <utility>

namespace {

// Same map, track and canvas: a picture of one view can stand in for another.
bool sameMap(const MapCacheKey& a, const MapCacheKey& b)
{
    return a.track == b.track && a.revision == b.revision && a.view.mWidth == b.view.mWidth &&
           a.view.mHeight == b.view.mHeight;
}

// The ground plane lands on the canvas by an affine map (the view is an
// orthographic projection): its linear part and where `origin` lands.
struct GroundMapping
{
    double xx, yx, xy, yy; // canvas change per degree of longitude (xx, yx) and latitude (xy, yy)
    double x0, y0;
};

GroundMapping groundMapping(const ViewProjection& projection, const OsmPoint& origin)
{
    GroundMapping m;
    double x, y;
    projection.projectGround(origin.latitude, origin.longitude, m.x0, m.y0);
    projection.projectGround(origin.latitude, origin.longitude + 1, x, y);
    m.xx = x - m.x0;
    m.yx = y - m.y0;
    projection.projectGround(origin.latitude + 1, origin.longitude, x, y);
    m.xy = x - m.x0;
    m.yy = y - m.y0;
    return m;
}

} // namespace

MapLayer::MapLayer(MapTextTranslation translate)
    : mTranslate(translate), mMapWays(std::make_shared<const std::vector<OsmWay>>())
{
}

void MapLayer::show(std::vector<OsmWay> ways, const std::string& path)
{
    mMapWays = std::make_shared<const std::vector<OsmWay>>(std::move(ways));
    mMapPath = path;
    ++mMapRevision;
    dropPicture();
    OsmBox box;
    mHasExtent = osmWaysBox(*mMapWays, box);
    if (mHasExtent)
        mExtent = GeoBox{box.south, box.north, box.west, box.east};
}

void MapLayer::clear()
{
    mMapWays = std::make_shared<const std::vector<OsmWay>>();
    mMapPath.clear();
    ++mMapRevision;
    dropPicture();
    mHasExtent = false;
}

bool MapLayer::extent(GeoBox& box) const
{
    if (mHasExtent)
        box = mExtent;
    return mHasExtent;
}

void MapLayer::Picture::swap(Picture& other)
{
    cache.swap(other.cache);
    projection.swap(other.projection);
    labels.swap(other.labels);
}

void MapLayer::Picture::clear()
{
    cache.destroy();
    projection.reset();
    labels.clear();
}

void MapLayer::dropPicture()
{
    mShown.clear();
    mPrevious.clear();
    mRequested.reset();
    mWanted.reset();
    ++mPictures;
}

void MapLayer::requestPicture()
{
    if (!mWanted)
        return;
    // The picture shown before does not fit the view (else the frame would
    // have shown it again): its image takes the new picture.
    mWorker.recycle(mPrevious.cache.release());
    mPrevious.clear();
    mWorker.request(*mWanted, *mWantedProjection, mMapWays);
    mRequested = std::move(mWanted);
    mWanted.reset();
}

std::size_t MapLayer::beginFrame(const TrackKey& track, const ViewState& view)
{
    mKey = MapCacheKey{track, view, mMapRevision};
    mAtRest = mShown.cache.isReusableFor(mKey);
    if (!mAtRest && mPrevious.cache.isReusableFor(mKey)) {
        mShown.swap(mPrevious);
        mAtRest = true;
        ++mPictures;
    }
    return (mPictures * 2 + (mAtRest ? 1 : 0)) * 2 + (mLegendShown ? 1 : 0);
}

bool MapLayer::adoptRendered()
{
    std::unique_ptr<MapPicture> picture = mWorker.take();
    // Made for ways since replaced, or for another track or canvas size.
    if (!picture || picture->key.revision != mMapRevision || !sameMap(picture->key, mKey))
        return false;
    // The picture shown so far is kept as the one before; the one before
    // that is drawn into again for a later picture.
    mWorker.recycle(mPrevious.cache.release());
    mPrevious.swap(mShown);
    mShown.cache.adopt(picture->key, std::exchange(picture->image, nullptr));
    mShown.projection = picture->projection;
    mShown.labels = std::move(picture->labels);
    ++mPictures;
    return true;
}

bool MapLayer::paintFetched(cairo_t* cr, cairo_surface_t* image, const cairo_matrix_t& toPicture)
{
    // Painted at whole pixels of the device as fetched.
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    if (matrix.xx != 1 || matrix.yy != 1 || matrix.xy != 0 || matrix.yx != 0 ||
        matrix.x0 != std::floor(matrix.x0) || matrix.y0 != std::floor(matrix.y0))
        return false;
    const int width = mKey.view.mWidth, height = mKey.view.mHeight;
    if (!mMoved || cairo_image_surface_get_width(mMoved.get()) != width ||
        cairo_image_surface_get_height(mMoved.get()) != height)
        mMoved.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (!fetchMovedPicture(image, toPicture, mMoved.get()))
        return false;
    cairo_save(cr);
    cairo_set_source_surface(cr, mMoved.get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

bool MapLayer::paintMoved(cairo_t* cr, const ViewProjection& projection)
{
    cairo_surface_t* image = mShown.cache.surface();
    const MapCacheKey& pictureKey = mShown.cache.key();
    if (!image || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS || !mShown.projection ||
        !sameMap(pictureKey, mKey) || mMapWays->empty() || mMapWays->front().points.empty())
        return false;
    // Canvas positions of the picture's view to those of this one.
    const OsmPoint& origin = mMapWays->front().points.front();
    const GroundMapping from = groundMapping(*mShown.projection, origin);
    const GroundMapping to = groundMapping(projection, origin);
    cairo_matrix_t fromMatrix, toMatrix, moved;
    cairo_matrix_init(&fromMatrix, from.xx, from.yx, from.xy, from.yy, from.x0, from.y0);
    cairo_matrix_init(&toMatrix, to.xx, to.yx, to.xy, to.yy, to.x0, to.y0);
    // A view seen edge on has no inverse; the picture cannot stand in for it.
    if (cairo_matrix_invert(&fromMatrix) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_matrix_multiply(&moved, &fromMatrix, &toMatrix);
    // Back from this view's canvas to the picture's pixels, which cover
    // canvas coordinates -W..2W, -H..2H of its own view.
    cairo_matrix_t toPicture = moved;
    if (cairo_matrix_invert(&toPicture) != CAIRO_STATUS_SUCCESS)
        return false;
    toPicture.x0 += pictureKey.view.mWidth;
    toPicture.y0 += pictureKey.view.mHeight;
    // Nearest pixels: a moving view's frames take coarser edges for speed
    // (a third of a frame less than smoothing); the picture at rest is exact.
    // Turned, the picture is fetched here and painted as it lands; cairo's
    // own fetch is as fast only for a picture that is not turned.
    const bool turned = toPicture.xy != 0 || toPicture.yx != 0;
    if (!turned || !paintFetched(cr, image, toPicture)) {
        cairo_save(cr);
        cairo_transform(cr, &moved);
        cairo_set_source_surface(cr, image, -pictureKey.view.mWidth, -pictureKey.view.mHeight);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    const MapView map = groundMapView(mKey.view, projection);
    for (const MapLabelSprite& label : mShown.labels)
        label.paintAt(cr, map);
    return true;
}

void MapLayer::draw(cairo_t* cr, const ViewState& view, const ViewProjection& projection)
{
    if (mAtRest) {
        mWanted.reset();
        mShown.cache.paint(cr, mKey);
        const ViewState& placed = mShown.cache.key().view;
        for (const MapLabelSprite& label : mShown.labels)
            label.paintPlaced(cr, view.mPanX - placed.mPanX, view.mPanY - placed.mPanY);
    } else {
        const bool moved = paintMoved(cr, projection);
        // Nothing to stand in yet: the geometry alone.
        if (!moved)
            drawMapGeometry(cr, *mMapWays, groundMapView(view, projection));
        if (mRequested && *mRequested == mKey) {
            mWanted.reset();
        } else if (!mWanted || *mWanted != mKey) {
            mWanted = mKey;
            mWantedProjection = projection;
            ++mWantedViews;
        }
        if (!moved)
            requestPicture();
    }
    if (mLegendShown)
        mLegend.paint(cr, view.mWidth, view.mHeight, mTranslate);
}
