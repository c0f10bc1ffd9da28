#include "MapCache.h"

#include <cmath>

bool operator==(const MapCacheKey& a, const MapCacheKey& b)
{
    return a.track == b.track && a.view == b.view && a.revision == b.revision;
}

bool operator!=(const MapCacheKey& a, const MapCacheKey& b)
{
    return !(a == b);
}

MapCache::~MapCache()
{
    destroy();
}

bool MapCache::isReusableFor(const MapCacheKey& key) const
{
    const ViewState& a = key.view;
    const ViewState& b = mKey.view;
    return mSurface && key.track == mKey.track && key.revision == mKey.revision && a.mWidth == b.mWidth &&
           a.mHeight == b.mHeight && a.mZoom == b.mZoom && a.mAngleX == b.mAngleX && a.mAngleY == b.mAngleY &&
           a.mAngleZ == b.mAngleZ && a.mRotation == b.mRotation && std::fabs(a.mPanX - b.mPanX) <= 0.8 * a.mWidth &&
           std::fabs(a.mPanY - b.mPanY) <= 0.8 * a.mHeight;
}

bool MapCache::draw(cairo_t* cr, const MapCacheKey& key, const Render& render)
{
    const bool rebuilt = !isReusableFor(key);
    if (rebuilt)
        adopt(key, MapCache::render(key, render));
    paint(cr, key);
    return rebuilt;
}

void MapCache::paint(cairo_t* cr, const MapCacheKey& key) const
{
    // An error surface as source would put the canvas context, which lives
    // on between frames, into an error state for good.
    if (!mSurface || cairo_surface_status(mSurface) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_save(cr);
    cairo_set_source_surface(cr, mSurface, -key.view.mWidth + (key.view.mPanX - mKey.view.mPanX),
                             -key.view.mHeight + (key.view.mPanY - mKey.view.mPanY));
    cairo_paint(cr);
    cairo_restore(cr);
}

void MapCache::destroy()
{
    if (mSurface)
        cairo_surface_destroy(mSurface);
    mSurface = nullptr;
}

void MapCache::adopt(const MapCacheKey& key, cairo_surface_t* surface)
{
    destroy();
    mKey = key;
    mSurface = surface;
}

cairo_surface_t* MapCache::render(const MapCacheKey& key, const Render& render)
{
    // An image cairo cannot make is an error surface: the canvas shows no map
    // until the key changes.
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3 * key.view.mWidth, 3 * key.view.mHeight);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return surface;
    // A new image surface starts out transparent: clearing it again would
    // write all of its pixels (and fault in every page) for nothing.
    cairo_t* context = cairo_create(surface);
    cairo_translate(context, key.view.mWidth, key.view.mHeight);
    render(context);
    cairo_destroy(context);
    return surface;
}
