#include "MapCache.h"

#include <cmath>

MapCache::~MapCache()
{
    destroy();
}

bool MapCache::isReusableFor(const MapCacheKey& key) const
{
    return mSurface && key.track == mKey.track && key.width == mKey.width &&
           key.height == mKey.height && key.zoom == mKey.zoom && key.angleX == mKey.angleX &&
           key.angleY == mKey.angleY && key.angleZ == mKey.angleZ &&
           key.rotation == mKey.rotation && key.revision == mKey.revision &&
           std::fabs(key.panX - mKey.panX) <= 0.8 * key.width &&
           std::fabs(key.panY - mKey.panY) <= 0.8 * key.height;
}

bool MapCache::draw(cairo_t* cr, const MapCacheKey& key, const Render& render)
{
    const bool rebuilt = !isReusableFor(key);
    if (rebuilt)
        rebuild(key, render);
    // An error surface as source would put the canvas context, which lives
    // on between frames, into an error state for good.
    if (cairo_surface_status(mSurface) != CAIRO_STATUS_SUCCESS)
        return rebuilt;
    cairo_save(cr);
    cairo_set_source_surface(cr, mSurface, -key.width + (key.panX - mKey.panX),
                             -key.height + (key.panY - mKey.panY));
    cairo_paint(cr);
    cairo_restore(cr);
    return rebuilt;
}

void MapCache::destroy()
{
    if (mSurface)
        cairo_surface_destroy(mSurface);
    mSurface = nullptr;
}

void MapCache::rebuild(const MapCacheKey& key, const Render& render)
{
    destroy();
    mKey = key;
    // An image cairo cannot make is an error surface: the canvas shows no map
    // until the key changes.
    mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3 * key.width, 3 * key.height);
    if (cairo_surface_status(mSurface) != CAIRO_STATUS_SUCCESS)
        return;
    cairo_t* context = cairo_create(mSurface);
    cairo_set_operator(context, CAIRO_OPERATOR_CLEAR);
    cairo_paint(context);
    cairo_set_operator(context, CAIRO_OPERATOR_OVER);
    cairo_translate(context, key.width, key.height);
    render(context);
    cairo_destroy(context);
}
