// Solid lines with round caps and joins scanned straight into the pixels of
// an ARGB32 image. A map picture's lines break up into tens of thousands of
// segments about a pixel long, and cairo's general stroker spends many times
// more on each of them than the few pixels it covers.
#pragma once

#include "MapPolylines.h"
#include "MapRasterTarget.h"
#include "OsmFeature.h"

#include <cairo.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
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
    // Coverage of a pixel is the box filter of the stroke's cross-section at
    // the pixel centre's distance from the line.
    void stroke(const MapPolylines& polylines, const OsmRgba& colour, double alpha, double width);

private:
    struct Pen;

    void polyline(const Pen& pen, const MapCanvasPoint* points, size_t count, bool closed);
    // The band along an edge of direction `u`, its pixels nearest to the
    // edge's inside, reaching `before` and `after` past its ends.
    void band(const Pen& pen, MapCanvasPoint from, MapCanvasPoint to, MapCanvasPoint u, double before,
              double after) const;
    // The disc about a node where it lies in front of `in` and behind `out`
    // (either null for no such side): the outside of a join or a cap.
    void joint(const Pen& pen, MapCanvasPoint v, const MapCanvasPoint* in, const MapCanvasPoint* out) const;
    // The clip's pixels of a row whose centres lie in left..right.
    bool pixels(double left, double right, int& first, int& last) const;
    template <typename CoverageAt>
    void span(const Pen& pen, int y, int first, int last, CoverageAt coverageAt) const;
    static void cover(const Pen& pen, uint8_t& cell, unsigned char* pixel, uint32_t coverage);
    const float* shareFor(double alpha);

    // The blending shares of each alpha drawn so far (see Pen).
    std::vector<std::pair<double, std::array<float, 256>>> mShares;
    std::vector<MapCanvasPoint> mPoints; // the polyline in image pixels, repeats left out
    std::vector<MapCanvasPoint> mDirections; // of its edges, of length 1
};
