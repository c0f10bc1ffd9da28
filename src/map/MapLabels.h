// The name pass of the map: one horizontal name per way at one anchor, more
// important classes first, a name overlapping an earlier one dropped. A grid
// of 64-pixel cells over the cache image keeps the overlap test local.
#pragma once

#include "MapView.h"
#include "OsmMap.h"

#include <cairo.h>

#include <cstddef>
#include <vector>

struct MapLabelBox
{
    double left, top, right, bottom;  // canvas coordinates, padding included
};

// Draws the names into `cr` (canvas coordinates already land in the cache
// image) and returns the boxes of the names drawn, in drawing order.
std::vector<MapLabelBox> drawMapLabels(cairo_t* cr, const std::vector<OsmWay>& ways,
                                       const MapView& view);

// clamp(zoom^0.1, 0.9, 1.2): the label font and halo grow a little with the zoom.
double mapLabelScale(double zoom);
