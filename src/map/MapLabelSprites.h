// The placed names of a map picture, each drawn once into a small image of
// its own: at rest they are painted where they were placed, and while the
// view moves, upright at the places their anchors move to, so the names stay
// on screen in every frame until a new picture has been placed.
#pragma once

#include "MapLabels.h"
#include "MapView.h"
#include "OsmMap.h"

#include <cairo.h>

#include <vector>

class MapLabelSprite
{
public:
    MapLabelSprite(cairo_surface_t* surface, const MapPlacedLabel& label, double left, double top);
    ~MapLabelSprite();
    MapLabelSprite(MapLabelSprite&& other) noexcept;
    MapLabelSprite& operator=(MapLabelSprite&& other) noexcept;
    MapLabelSprite(const MapLabelSprite&) = delete;
    MapLabelSprite& operator=(const MapLabelSprite&) = delete;

    // At rest: the image's corner where it was placed, moved by (dx, dy).
    void paintPlaced(cairo_t* cr, double dx, double dy) const;
    // Moving: the image's corner on whole pixels, as far from the anchor's
    // position in `project` as from the anchor where it was placed.
    void paintAt(cairo_t* cr, const MapProjection& project) const;

private:
    cairo_surface_t* mSurface;
    double mLatitude, mLongitude; // the anchor
    double mLeft, mTop;           // the image's corner where it was placed
    double mOffsetX, mOffsetY;    // that corner from the anchor then
};

// The names placed for `view` (placeMapLabels), each in its own image.
std::vector<MapLabelSprite> makeMapLabelSprites(const std::vector<OsmWay>& ways, const MapView& view);
