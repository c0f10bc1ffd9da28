// The geometry pass of the map: every visible way stroked or filled in
// layer and class order into a context whose canvas coordinates already land
// in the cache image.
#pragma once

#include "MapView.h"
#include "OsmMap.h"

#include <cairo.h>

#include <vector>

// Pointers to the ways, stably sorted by layer key (layer * 3, -1 for a
// tunnel, +1 for a bridge), then render order; equal ways keep file order.
std::vector<const OsmWay*> mapDrawingOrder(const std::vector<OsmWay>& ways);

// Whether a way of this class is drawn at all at this zoom (enough points,
// an area class only as a closed way, the class's geometry zoom reached).
bool isMapWayDrawn(const OsmWay& way, double zoom);

void drawMapGeometry(cairo_t* cr, const std::vector<OsmWay>& ways, const MapView& view);
