// The map's areas filled straight into the pixels of an ARGB32 image. A
// picture fills thousands of areas, most a few pixels across, and cairo's
// general fill spends more on setting each up than on its pixels.
#pragma once

#include "MapPolylines.h"
#include "MapRasterTarget.h"
#include "OsmFeature.h"

#include <cairo.h>

#include <cstdint>
#include <utility>
#include <vector>

// Draws where a MapRasterTarget is usable; elsewhere the caller fills with
// cairo. A pixel's coverage is taken on a few rows of samples across it, each
// row measured exactly along its length: a row is inside wherever its winding
// number is not zero (cairo's default rule), so shapes that overlap count
// once.
class MapAreaRaster : public MapRasterTarget
{
public:
    explicit MapAreaRaster(cairo_t* cr) : MapRasterTarget(cr) {}

    // Fills all `polygons` as one shape under the nonzero rule, each closed
    // back to its first point whether or not it is marked closed.
    void fill(const MapPolylines& polygons, const OsmRgba& colour, double alpha);
    // Fills the union of the boxes (each edge in canvas coordinates, either
    // way round), as one cairo fill of their rectangles does.
    void fillBoxes(const std::vector<MapRegion>& boxes, const OsmRgba& colour, double alpha);

private:
    // An edge between two rows of samples, going down (+1) or up (-1).
    struct Edge
    {
        double x;     // at the current row of samples
        double slope; // the step in x from one row of samples to the next
        int first, end; // its rows of samples, the end excluded
        int winding;
        int crossing; // x at the current row, clamped to the clip, in units
    };
    // A box's span across its rows of samples, in units, and the row it
    // ends before.
    struct Span
    {
        int from, to, end;
    };

    bool begin(const OsmRgba& colour, double alpha);
    void end();
    void addEdge(MapCanvasPoint a, MapCanvasPoint b);
    void scanEdges();
    // The span of a row of samples from `from` to `to` (units).
    void addSpan(int row, int from, int to);
    // Blends the pixel row of the spans so far and starts the next.
    void flushRow();
    int fixedX(double x) const;
    // Blends `count` pixels from `at` on at one share.
    void blendRun(uint32_t share, unsigned char* at, int count) const;

    Source mSource{};
    uint32_t mShareScale = 0; // coverage * this / 65536 is the blending share
    std::vector<Edge> mEdges;
    std::vector<uint64_t> mOrder; // of the edges by first row: the row, then the index
    std::vector<Edge> mActive;    // the edges across the current row, by crossing
    std::vector<Span> mBoxes;
    std::vector<Span> mSpans; // the boxes across the current row, by their left edges
    // The pending pixel row's coverage where it changes: `mArea` for the pixel
    // alone, `mCarry` for every pixel after it (in units per row of samples),
    // and a bit for each pixel with either.
    int mPixelRow = -1;
    std::vector<int> mArea, mCarry;
    std::vector<uint64_t> mChanges;
    int mFirstWord = 0, mLastWord = -1; // of mChanges, where bits may be set
};
