// Solid lines with round caps and joins scanned straight into the pixels of
// an ARGB32 image. A map picture's lines break up into tens of thousands of
// segments about a pixel long, and cairo's general stroker spends many times
// more on each of them than the few pixels it covers.
#pragma once

#include "MapPolylines.h"
#include "OsmFeature.h"

#include <cairo.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Draws into the target of a context that reaches an ARGB32 image surface
// through a plain translation, with the OVER operator and at most one
// whole-pixel clip rectangle. Elsewhere (other surfaces, scaled or rotated
// contexts) it is not usable and the caller strokes with cairo.
class MapLineRaster
{
public:
    explicit MapLineRaster(cairo_t* cr);

    bool isUsable() const { return mUsable; }

    // Strokes all `polylines` at `width` as one shape, as cairo strokes one
    // path: where they overlap or join, a pixel takes the largest coverage
    // once, never the sum, so a translucent line does not darken there.
    // Coverage of a pixel is the box filter of the stroke's cross-section at
    // the pixel centre's distance from the line.
    void stroke(const MapPolylines& polylines, const OsmRgba& colour, double alpha, double width);

private:
    struct Pen;

    void polyline(const Pen& pen, const MapCanvasPoint* points, size_t count, bool closed);
    // The band along the edge from `a` to `b`, of direction `u`, reaching
    // `before` and `after` past its ends.
    void band(const Pen& pen, MapCanvasPoint a, MapCanvasPoint b, MapCanvasPoint u, double before,
              double after) const;
    // Raises the pixels first..last of row y to the coverage `next()` gives
    // each in turn.
    template <typename Next>
    void span(const Pen& pen, int y, int first, int last, Next next) const;
    const uint32_t* shareFor(double alpha);

    bool mUsable = false;
    cairo_surface_t* mSurface = nullptr;
    unsigned char* mData = nullptr; // the image's pixels, valid while a stroke runs
    int mWidth = 0, mHeight = 0, mStride = 0;
    // The translation from canvas to image pixels.
    double mOffsetX = 0, mOffsetY = 0;
    // The pixels that may change: left, top inclusive; right, bottom exclusive.
    int mLeft = 0, mTop = 0, mRight = 0, mBottom = 0;
    // The blending shares of each alpha drawn so far (see Pen).
    std::vector<std::pair<double, std::array<uint32_t, 256>>> mShares;
    std::vector<MapCanvasPoint> mPoints; // the polyline in image pixels, repeats left out
    std::vector<MapCanvasPoint> mDirections; // of its edges, of length 1
};
