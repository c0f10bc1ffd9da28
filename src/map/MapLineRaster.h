// Solid lines with round caps and joins scanned straight into the pixels of
// an ARGB32 image. A map picture's lines break up into tens of thousands of
// segments about a pixel long, and cairo's general stroker spends many times
// more on each of them than the few pixels it covers.
#pragma once

#include "MapPolylines.h"
#include "MapRasterTarget.h"
#include "OsmFeature.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// Draws where a MapRasterTarget is usable; elsewhere the caller strokes with
// cairo.
class MapLineRaster : public MapRasterTarget
{
public:
    explicit MapLineRaster(cairo_t* cr) : MapRasterTarget(cr) {}

    // Strokes all `polylines` at `width` as one shape, as cairo strokes one
    // path: where they overlap or join, a pixel takes the largest coverage
    // once, never the sum, so a translucent line does not darken there.
    // Coverage of a pixel is the area of its square within the stroke (see
    // MapLineCoverage).
    void stroke(const MapPolylines& polylines, const OsmRgba& colour, double alpha, double width);

private:
    struct Pen;

    void polyline(const Pen& pen, const MapCanvasPoint* points, size_t count, bool closed);
    // The band along the edge from `a` to `b`, of direction `u`, reaching
    // `before` and `after` past its ends.
    void band(const Pen& pen, MapCanvasPoint a, MapCanvasPoint b, MapCanvasPoint u, double before,
              double after) const;
    // Blends the stroke's colour over the pixels it reached.
    void paint(const Pen& pen) const;

    std::vector<MapCanvasPoint> mPoints; // the polyline in image pixels, repeats left out
    std::vector<MapCanvasPoint> mDirections; // of its edges, of length 1
};
