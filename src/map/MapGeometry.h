// The geometry pass of the map: every visible way stroked or filled in
// layer and class order into a context whose canvas coordinates already land
// in the cache image.
#pragma once

#include "MapView.h"
#include "OsmMap.h"

#include <cairo.h>

class MapDrawnRows;

#include <atomic>
#include <cstdint>
#include <vector>

// Pointers to the ways, stably sorted by layer key (layer * 3, -1 for a
// tunnel, +1 for a bridge), then render order; equal ways keep file order.
std::vector<const OsmWay*> mapDrawingOrder(const std::vector<OsmWay>& ways);

// The ways as every picture of them takes them, worked out once per set of
// ways: in their drawing order, those no zoom draws (isMapWayDrawn false at
// every zoom) left out, each with its box of nodes, the zoom from which it is
// drawn and its style's width, so that a picture leaves out a way whose box
// lies outside it without looking at its nodes or its class, and the nodes
// of them all in one array in that order, which a picture reads straight
// through instead of from thousands of places.
class MapDrawingList
{
public:
    struct Entry
    {
        const OsmWay* way;
        uint32_t begin, end; // its nodes in nodes()
        OsmBox box;
        double minimumZoom; // minimumOsmGeometryZoom of its class
        double baseWidth;   // of its line, or of its outline as an area
        bool area;          // of an area class
        bool dashed;        // a line drawn in dashes
        bool casing;        // a line with a bridge's casing under it
    };

    explicit MapDrawingList(const std::vector<OsmWay>& ways);

    const std::vector<Entry>& entries() const { return mEntries; }
    const std::vector<OsmPoint>& nodes() const { return mNodes; }
    // The set of ways this list was made for.
    const std::vector<OsmWay>* ways() const { return mWays; }

private:
    const std::vector<OsmWay>* mWays;
    std::vector<Entry> mEntries;
    std::vector<OsmPoint> mNodes;
};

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

// Draws the ways in their drawing order (`list`, made for these ways and
// kept by the caller, or made here); once `stop` is set, the ways
// still to come are left out (a picture no longer wanted). Notes in `rows`,
// when given, where each way drew.
void drawMapGeometry(cairo_t* cr, const std::vector<OsmWay>& ways, const MapView& view,
                     const MapDetail& detail = kPixelMapDetail, const std::atomic<bool>* stop = nullptr,
                     const MapDrawingList* list = nullptr, MapDrawnRows* rows = nullptr);
