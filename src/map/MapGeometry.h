// The geometry pass of the map: every visible way stroked or filled in
// layer and class order into a context whose canvas coordinates already land
// in the cache image.
#pragma once

#include "MapView.h"
#include "OsmMap.h"

#include <cairo.h>

#include <atomic>
#include <vector>

// Pointers to the ways, stably sorted by layer key (layer * 3, -1 for a
// tunnel, +1 for a bridge), then render order; equal ways keep file order.
std::vector<const OsmWay*> mapDrawingOrder(const std::vector<OsmWay>& ways);

// Whether a way of this class is drawn at all at this zoom (enough points,
// an area class only as a closed way, the class's geometry zoom reached).
bool isMapWayDrawn(const OsmWay& way, double zoom);

// How closely the geometry follows the nodes. Solid lines always leave out
// nodes closer than half a pixel to the last one drawn (a way's ends stay).
// The full detail draws every node of an area and every area as it is, all
// through cairo; the pixel detail, which every picture of the map uses,
// leaves out what no pixel shows: an area's nodes closer than `areaStep`
// pixels to the last one drawn, and the shape of an area less than
// `dotBelow` pixels across each way, which is drawn as its box instead; it
// takes cairo's fast antialiasing (coarser shades along the edges), which
// halves the cost of the strokes; and with `scannedLines` it draws the lines
// (their dashes and bridge casings too), the fills of areas and their solid
// outlines through the map's own scan converters (MapLineRaster,
// MapAreaRaster) wherever the context is a plain translation onto an ARGB32
// image, cairo elsewhere. Each changes
// a pixel by a fraction of a shade on average (bench_map_render measures
// it). Dashed lines keep every node (their dashes follow the path's length).
struct MapDetail
{
    double areaStep;
    double dotBelow;
    bool fastEdges;
    bool scannedLines;
};
extern const MapDetail kFullMapDetail;
extern const MapDetail kPixelMapDetail;

// Draws the ways in their drawing order; once `stop` is set, the ways still
// to come are left out (a picture no longer wanted).
void drawMapGeometry(cairo_t* cr, const std::vector<OsmWay>& ways, const MapView& view,
                     const MapDetail& detail = kPixelMapDetail, const std::atomic<bool>* stop = nullptr);
