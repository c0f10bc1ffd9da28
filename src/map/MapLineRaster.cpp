#include "MapLineRaster.h"

#include "MapLineCoverage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The coverage each pixel got so far in the current stroke, in tiles of 8 x
// 8 pixels (a tile is one cache line, and a line's pixels lie close in both
// directions). A tile holds coverage of the stroke named by its stamp; one of
// an older stroke is cleared when the stroke first reaches it, so no stroke
// clears the mask. Each drawing thread keeps its own between pictures: a new
// one for every picture would fault in its pages again.
struct CoverageMask
{
    std::vector<uint8_t> coverage;
    std::vector<uint32_t> stamps;
    size_t tilesAcross = 0;
    uint32_t stroke = 0;

    // Ready for a stroke over an image of `width` x `height`.
    uint32_t nextStroke(int width, int height)
    {
        const size_t across = (size_t(width) + 7) / 8, down = (size_t(height) + 7) / 8;
        if (across != tilesAcross || stamps.size() < across * down || ++stroke == 0) {
            tilesAcross = across;
            stamps.assign(std::max(stamps.size(), across * down), 0);
            coverage.resize(stamps.size() * 64);
            stroke = 1;
        }
        return stroke;
    }
};

CoverageMask& threadMask()
{
    thread_local CoverageMask mask;
    return mask;
}

// Pieces of a stroke meet on lines through pixel centres: each takes those
// centres as its own too, so none falls between them.
constexpr double kSeam = 1e-6;

// Below this a direction's component bounds no pixels of a row: the rows
// alone bound the band there, and dividing by it would cost precision.
constexpr double kFlat = 1e-6;

// The pixels in low..high - 1 whose centres lie in from..to.
inline bool centres(double from, double to, int low, int high, int& first, int& last)
{
    // The pixel i has its centre at i + 0.5.
    const double start = std::max(from - 0.5, double(low)), end = std::min(to - 0.5, double(high - 1));
    if (!(start <= end))
        return false;
    // Both lie in the image now, at 0 or above: conversion rounds down.
    first = int(start);
    first += first < start;
    last = int(end);
    return first <= last;
}


// The x between `slope` * dy + `middle` -+ `half` of a row dy below a point.
struct Slab
{
    double slope, middle, half;

    // Where `along` * (x - `x0`, dy) lies within -+`half` of `centre`,
    // `along` being of length 1.
    static Slab across(double alongX, double alongY, double x0, double centre, double half)
    {
        if (std::fabs(alongX) < kFlat)
            return {0, 0, HUGE_VAL};
        return {-alongY / alongX, x0 + centre / alongX, half / std::fabs(alongX)};
    }
};

} // namespace

struct MapLineRaster::Pen
{
    double half;  // half the width
    double reach; // a pixel centre this far off gets nothing, whatever the line's direction
    MapRegion near; // beyond it nothing reaches the clip
    uint32_t stroke; // the stroke's stamp in the mask
    CoverageMask* mask;
    Source source;
    // Raising a pixel's coverage in this stroke from m to c blends the source
    // over it at a share of (c - m) * share[m] / 2^24 (of 256): with alpha a
    // that is a(c - m) / (1 - a m), which leaves the pixel at source * a c +
    // what was under it * (1 - a c), as one cairo stroke at coverage c would.
    const uint32_t* share;
};

void MapLineRaster::stroke(const MapPolylines& polylines, const OsmRgba& colour, double alpha, double width)
{
    if (!mUsable || mRight <= mLeft || mBottom <= mTop || !(width > 0) || !(alpha > 0))
        return;
    Pen pen;
    pen.half = width / 2;
    pen.reach = MapLineCoverage::widestReach(pen.half);
    // Cut ends lie a pixel beyond the reach of the clip: their caps show nowhere.
    pen.near = {mLeft - pen.reach - 1, mTop - pen.reach - 1, mRight + pen.reach + 1, mBottom + pen.reach + 1};
    pen.mask = &threadMask();
    pen.stroke = pen.mask->nextStroke(mWidth, mHeight);
    pen.source = sourceOf(colour);
    pen.share = shareFor(std::min(alpha, 1.0));

    cairo_surface_flush(mSurface);
    mData = cairo_image_surface_get_data(mSurface);
    for (const MapPolylines::Line& line : polylines.lines)
        polyline(pen, polylines.points.data() + line.begin, line.end - line.begin, line.closed);
    cairo_surface_mark_dirty(mSurface);
}

const uint32_t* MapLineRaster::shareFor(double alpha)
{
    for (const auto& [a, share] : mShares)
        if (a == alpha)
            return share.data();
    mShares.emplace_back(alpha, std::array<uint32_t, 256>());
    std::array<uint32_t, 256>& share = mShares.back().second;
    // At most 2^24 (c - m) / (255 - m) + 1/2, so the share is at most 256 and
    // the product stays within 32 bits. The cap only holds for m = 255,
    // where c - m is 0.
    for (int m = 0; m < 256; ++m)
        share[size_t(m)] = uint32_t(std::lround(
            std::min(65536.0 * 256 / 255 * alpha / std::max(1e-6, 1 - alpha * m / 255.0), 65536.0 * 256)));
    return share.data();
}

// A pixel gets the coverage of its distance to the line (for the line's
// direction there), the largest one any piece gives it. Each edge's band gives the pixels in it their distance
// to the edge, and past the edge's ends their distance to the end node: a
// band reaching far enough past a node where the line turns covers its half
// of the outside of the turn (split along the bisector), past an end it
// covers the cap. So there are no separate pieces for joins and caps, and
// few pixels are looked at twice.
void MapLineRaster::polyline(const Pen& pen, const MapCanvasPoint* points, size_t count, bool closed)
{
    std::vector<MapCanvasPoint>& p = mPoints;
    p.clear();
    for (size_t i = 0; i < count; ++i) {
        const MapCanvasPoint q{points[i].x + mOffsetX, points[i].y + mOffsetY};
        if (p.empty() || q.x != p.back().x || q.y != p.back().y)
            p.push_back(q);
    }
    if (p.size() > 1 && closed && p.back().x == p.front().x && p.back().y == p.front().y)
        p.pop_back();
    const size_t n = p.size();
    const double cap = pen.reach + kSeam;
    if (n == 0)
        return;
    if (n == 1) {
        band(pen, p[0], p[0], {1, 0}, cap, cap);
        return;
    }
    const bool loop = closed && n > 2;
    if (loop)
        p.push_back(p.front());
    const size_t edges = p.size() - 1;
    std::vector<MapCanvasPoint>& u = mDirections;
    u.resize(edges);
    for (size_t k = 0; k < edges; ++k) {
        const double dx = p[k + 1].x - p[k].x, dy = p[k + 1].y - p[k].y, inverse = 1 / std::sqrt(dx * dx + dy * dy);
        u[k] = {dx * inverse, dy * inverse};
    }
    // How far the bands reach past the node between edges `in` and `out`:
    // the widest reach times the sine of half the turn there.
    const auto reachPast = [&](size_t in, size_t out) {
        const double turn = u[in].x * u[out].x + u[in].y * u[out].y;
        return pen.reach * std::sqrt(std::max(0.0, (1 - turn) / 2)) + kSeam;
    };
    const double first = loop ? reachPast(edges - 1, 0) : cap;
    double before = first;
    for (size_t k = 0; k < edges; ++k) {
        const double after = k + 1 < edges ? reachPast(k, k + 1) : loop ? first : cap;
        band(pen, p[k], p[k + 1], u[k], before, after);
        before = after;
    }
}

void MapLineRaster::band(const Pen& pen, MapCanvasPoint a, MapCanvasPoint b, MapCanvasPoint u, double before,
                         double after) const
{
    const MapRegion& near = pen.near;
    if (!isInMapRegion(a, near) || !isInMapRegion(b, near)) {
        // A far-off end would lose its neighbour's precision: cut to the clip
        // first. What lies past a cut end lies outside the clip.
        double enter, leave;
        if (!clipMapEdge(a, b, near, enter, leave))
            return;
        const MapCanvasPoint from = a;
        a = pointAlong(from, b, enter);
        b = pointAlong(from, b, leave);
    }
    const double length = (b.x - a.x) * u.x + (b.y - a.y) * u.y;
    if (!(length >= 0))
        return;
    const double ux = u.x, uy = u.y;
    const MapLineCoverage coverage(ux, uy, pen.half);
    const double reach = coverage.reach();
    const double alongFrom = -before - kSeam, alongTo = length + after + kSeam;
    // The rows and, per row, the pixels both of the box about the edge and
    // of the band's parallelogram: where the distances along the edge and
    // across it are in range.
    const double endsTop = std::min(alongFrom * uy, alongTo * uy), endsBottom = std::max(alongFrom * uy, alongTo * uy);
    int top, bottom;
    if (!centres(std::max(std::min(a.y, b.y) - reach, a.y + endsTop - reach * std::fabs(ux)),
                 std::min(std::max(a.y, b.y) + reach, a.y + endsBottom + reach * std::fabs(ux)), mTop, mBottom, top,
                 bottom))
        return;
    const Slab along = Slab::across(ux, uy, a.x, (alongFrom + alongTo) / 2, (alongTo - alongFrom) / 2);
    const Slab across = Slab::across(-uy, ux, a.x, 0, reach);
    const double boxLeft = std::min(a.x, b.x) - reach, boxRight = std::max(a.x, b.x) + reach;
    const float middle = float(length / 2), stepAlong = float(ux), stepAcross = float(-uy);
    for (int y = top; y <= bottom; ++y) {
        const double dy = y + 0.5 - a.y;
        const double alongMiddle = along.middle + along.slope * dy, acrossMiddle = across.middle + across.slope * dy;
        const double left = std::max({boxLeft, alongMiddle - along.half, acrossMiddle - across.half});
        const double right = std::min({boxRight, alongMiddle + along.half, acrossMiddle + across.half});
        int first, last;
        if (!centres(left, right, mLeft, mRight, first, last))
            continue;
        // The band's next rows lie about here: their pixels may be far off
        // in the cache by now.
        const int ahead = std::min(y + 2, bottom);
        __builtin_prefetch(mData + size_t(ahead) * size_t(mStride) + 4 * size_t(first), 1);
        const double dx = first + 0.5 - a.x;
        float t = float(ux * dx + uy * dy), c = float(ux * dy - uy * dx);
        span(pen, y, first, last, [&] {
            // How far the pixel lies past the nearer end, 0 beside the edge.
            const float beyond = std::fabs(t - middle) - middle, past = (beyond + std::fabs(beyond)) / 2;
            const uint32_t value = coverage.at(c * c + past * past);
            t += stepAlong;
            c += stepAcross;
            return value;
        });
    }
}

template <typename Next>
void MapLineRaster::span(const Pen& pen, int y, int first, int last, Next next) const
{
    // Copies the pixels' stores cannot change.
    const Source source = pen.source;
    const uint32_t* const share = pen.share;
    const uint32_t stroke = pen.stroke;
    const size_t tileRow = size_t(y >> 3) * pen.mask->tilesAcross;
    uint32_t* const stamps = pen.mask->stamps.data() + tileRow;
    uint8_t* const tiles = pen.mask->coverage.data() + 64 * tileRow;
    const size_t inTile = size_t(y & 7) * 8;
    unsigned char* pixel = mData + size_t(y) * size_t(mStride) + 4 * size_t(first);
    for (int x = first; x <= last;) {
        const size_t tile = size_t(x >> 3);
        uint8_t* const cells = tiles + 64 * tile;
        if (stamps[tile] != stroke) {
            stamps[tile] = stroke;
            std::memset(cells, 0, 64);
        }
        for (const int end = std::min(last, x | 7); x <= end; ++x, pixel += 4) {
            // Branch-free: a pixel whose coverage does not rise blends at
            // share 0, which leaves it exactly as it was.
            uint8_t& cell = cells[inTile + size_t(x & 7)];
            const uint32_t applied = cell, raised = std::max(next(), applied);
            cell = uint8_t(raised);
            blend(source, ((raised - applied) * share[applied] + 32768) >> 16, pixel);
        }
    }
}
