// The polylines of one stroke of the map, with the two rules that shape
// them: nodes closer than a step to the last one kept are left out, and a
// dashed line becomes the pieces its dashes cover.
#pragma once

#include "MapView.h"

#include <cstddef>
#include <vector>

struct MapCanvasPoint
{
    double x, y;
};

// Each line a range of `points`: an open one ends in caps, a closed one is
// joined back to its first point.
struct MapPolylines
{
    struct Line
    {
        size_t begin, end;
        bool closed;
    };
    std::vector<MapCanvasPoint> points;
    std::vector<Line> lines;

    void clear()
    {
        points.clear();
        lines.clear();
    }
};

// Adds `points` as a polyline of its own, leaving out points closer than
// `minimumStep` to the one before, and then runs of points that all lie
// within `tolerance` of the chord that leaves them out (the first and the
// last point always stay).
void addMapPolyline(const std::vector<MapCanvasPoint>& points, bool closed, double minimumStep,
                    MapPolylines& into, double tolerance = 0.0);

// Adds the pieces of `points` that a dash pattern of `on`, `off` (both
// above 0) covers, starting on at the first point and measured along every
// point (a closed line runs on through its closing edge), each piece an open
// polyline thinned by `minimumStep` and `tolerance` (as addMapPolyline)
// between its exact ends. Only the pieces within `region` are added, cut at
// its edges: a line reaching far off costs no more than its part inside.
void addMapDashes(const std::vector<MapCanvasPoint>& points, bool closed, double on, double off,
                  double minimumStep, const MapRegion& region, MapPolylines& into, double tolerance = 0.0);

// Whether `p` lies in `region`, its edges included.
inline bool isInMapRegion(const MapCanvasPoint& p, const MapRegion& region)
{
    return p.x >= region.left && p.x <= region.right && p.y >= region.top && p.y <= region.bottom;
}

// The part of the edge from `a` to `b` inside `region` as the range
// [enter, leave] of 0..1 along it; false when it misses the region.
bool clipMapEdge(const MapCanvasPoint& a, const MapCanvasPoint& b, const MapRegion& region, double& enter,
                 double& leave);

// The point `t` of the way from `a` to `b`, taken from the nearer end, which
// keeps its precision when the other lies far off.
MapCanvasPoint pointAlong(const MapCanvasPoint& a, const MapCanvasPoint& b, double t);
