// The rendered map, three canvas sizes each way, reused while the view only
// pans a little and rendered again on any other change of its key.
#pragma once

#include "MapDrawnRows.h"
#include "MapView.h"
#include "TrackKey.h"
#include "ViewProjection.h"

#include <cairo.h>

#include <cstddef>
#include <functional>
#include <limits>

struct MapCacheKey
{
    TrackKey track; // the track the map is projected for
    ViewState view;
    size_t revision = std::numeric_limits<size_t>::max(); // never the first map's 0
};

// Equal in every part, the pan included (NaN never matches).
bool operator==(const MapCacheKey& a, const MapCacheKey& b);
bool operator!=(const MapCacheKey& a, const MapCacheKey& b);

class MapCache
{
public:
    // Draws the map into a context translated by (W, H), so canvas coordinates
    // -W..2W, -H..2H fill the image.
    using Render = std::function<void(cairo_t*)>;

    MapCache() = default;
    MapCache(const MapCache&) = delete;
    MapCache& operator=(const MapCache&) = delete;
    ~MapCache();

    // Same track, canvas size, zoom, angles, rotation and revision (exactly;
    // NaN never matches), and the pan within 0.8 canvas sizes of the rendered one.
    bool isReusableFor(const MapCacheKey& key) const;

    // Rebuilds the image unless it is reusable for `key`, then paints it into
    // `cr` at the offset of the pan since rendering. True when it rebuilt.
    bool draw(cairo_t* cr, const MapCacheKey& key, const Render& render);

    // Drops the image: the next draw renders again whatever the key.
    void destroy();

    // An image for `key`: cleared, three canvas sizes each way, filled by
    // `render`. Touches nothing shared, so any thread may make one; an image
    // cairo cannot make comes back as an error surface. `reuse`, an image
    // made by render() before that nothing else holds, is cleared and drawn
    // into again when it has the key's size (allocating a new one would
    // fault in every page of it), else destroyed; the call takes it over.
    static cairo_surface_t* render(const MapCacheKey& key, const Render& render, cairo_surface_t* reuse = nullptr);
    // Notes that render() drew into `image` only within `drawn` (canvas
    // coordinates of `key`'s view), band by band of rows: drawn into again,
    // the image is cleared only within each band's columns, not all nine
    // canvas sizes of it.
    static void noteDrawn(cairo_surface_t* image, const MapCacheKey& key, const MapDrawnRows& drawn);
    // Takes over an image made by render() for `key`, in place of the old one.
    void adopt(const MapCacheKey& key, cairo_surface_t* surface);
    // Paints the image into `cr` at the offset of `key`'s pan since rendering.
    void paint(cairo_t* cr, const MapCacheKey& key) const;

    // Hands the image over to the caller: the cache is left empty.
    cairo_surface_t* release();
    void swap(MapCache& other) noexcept;

    cairo_surface_t* surface() const { return mSurface; }
    const MapCacheKey& key() const { return mKey; }

private:
    cairo_surface_t* mSurface = nullptr;
    MapCacheKey mKey;
};
