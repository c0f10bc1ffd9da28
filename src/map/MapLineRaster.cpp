#include "MapLineRaster.h"

#include "MapLineCoverage.h"
#include "MapLineMask.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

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
        const double inverse = 1 / alongX;
        return {-alongY * inverse, x0 + centre * inverse, half * std::fabs(inverse)};
    }
};

// A pixel lying `t` along an edge from its start and `c` across it, the
// edge's middle lying `middle` along it: the square of its distance to the
// edge, whose ends are round.
inline float distance2(float t, float c, float middle)
{
    // How far the pixel lies past the nearer end, 0 beside the edge.
    const float past = std::max(std::fabs(t - middle) - middle, 0.0f);
    return c * c + past * past;
}

// The pixels of a band's rows, each raised to the coverage of its distance
// to the edge, from how far along the edge and across it its centre lies.
struct Run
{
    MapLineCoverage coverage;
    int left;                  // the pixel of each row the distances are counted from
    float alongByX, acrossByX; // the steps from a pixel to the next of its row
    float middle;              // how far along the edge its middle lies
#if defined(__SSE2__)
    // The same for four pixels at a time.
    MapLineCoverage::Four shares;
    __m128 stepAlong, stepAcross, fourAlong, fourAcross, half;
#endif

    Run(const MapLineCoverage& coverage, int left, float alongByX, float acrossByX, float middle)
        : coverage(coverage), left(left), alongByX(alongByX), acrossByX(acrossByX), middle(middle)
#if defined(__SSE2__)
        , shares(coverage), stepAlong(_mm_setr_ps(0, alongByX, 2 * alongByX, 3 * alongByX)),
          stepAcross(_mm_setr_ps(0, acrossByX, 2 * acrossByX, 3 * acrossByX)), fourAlong(_mm_set1_ps(4 * alongByX)),
          fourAcross(_mm_set1_ps(4 * acrossByX)), half(_mm_set1_ps(middle))
#endif
    {
    }

    // Raises the cells of pixels first..last (first <= last) of row y, pixel
    // `left` of it lying `along` the edge and `across` it.
    void raise(MapLineMask& mask, int y, int first, int last, float along, float across) const
    {
        const size_t rowStart = size_t(y >> 3) * mask.tilesAcross, inTile = size_t(y & 7) * 8;
        const uint32_t tileY = uint32_t(y >> 3);
#if defined(__SSE2__)
        // Four pixels at a time whose cells lie in one tile: those of them
        // outside the row keep their cells.
        int x = first & ~3;
        const float start = float(x - left);
        __m128 t = _mm_add_ps(_mm_set1_ps(along + start * alongByX), stepAlong);
        __m128 c = _mm_add_ps(_mm_set1_ps(across + start * acrossByX), stepAcross);
        __m128i keep = _mm_cmpgt_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32(first - x - 1));
        uint8_t* cells = mask.tile(rowStart, uint32_t(x >> 3), tileY) + inTile;
        for (;;) {
            const bool end = x + 3 >= last;
            if (end)
                keep = _mm_and_si128(keep, _mm_cmplt_epi32(_mm_setr_epi32(0, 1, 2, 3), _mm_set1_epi32(last - x + 1)));
            const __m128 past = _mm_max_ps(
                _mm_sub_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_sub_ps(t, half)), half), _mm_setzero_ps());
            const __m128 d2 = _mm_add_ps(_mm_mul_ps(c, c), _mm_mul_ps(past, past));
            const __m128i value = _mm_and_si128(shares.at(d2), keep);
            const __m128i words = _mm_packs_epi32(value, value);
            uint8_t* const at = cells + (x & 4);
            uint32_t applied;
            std::memcpy(&applied, at, 4);
            const uint32_t raised =
                uint32_t(_mm_cvtsi128_si32(_mm_max_epu8(_mm_cvtsi32_si128(int(applied)), _mm_packus_epi16(words, words))));
            std::memcpy(at, &raised, 4);
            if (end)
                break;
            x += 4;
            keep = _mm_set1_epi32(-1);
            t = _mm_add_ps(t, fourAlong);
            c = _mm_add_ps(c, fourAcross);
            if ((x & 4) == 0)
                cells = mask.tile(rowStart, uint32_t(x >> 3), tileY) + inTile;
        }
#else
        for (int x = first; x <= last;) {
            uint8_t* const cells = mask.tile(rowStart, uint32_t(x >> 3), tileY) + inTile;
            for (const int end = std::min(last, x | 7); x <= end; ++x) {
                const float k = float(x - left);
                uint8_t& cell = cells[x & 7];
                cell = uint8_t(
                    std::max(coverage.at(distance2(along + k * alongByX, across + k * acrossByX, middle)), uint32_t(cell)));
            }
        }
#endif
    }
};

// The larger and the smaller of two numbers, neither of them NaN.
inline double larger(double a, double b)
{
    return a > b ? a : b;
}

inline double smaller(double a, double b)
{
    return a < b ? a : b;
}

} // namespace

struct MapLineRaster::Pen
{
    double half;  // half the width
    double reach; // a pixel centre this far off gets nothing, whatever the line's direction
    MapRegion near; // beyond it nothing reaches the clip
    MapLineMask* mask;
    Source source;
    // A pixel of coverage c blends the source over it at a share of (c *
    // share + 2^15) / 2^16 (of 256), 2^24 / 255 alpha: that leaves it at
    // source * alpha c + what was under it * (1 - alpha c), as one cairo
    // stroke at coverage c would.
    uint32_t share;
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
    pen.mask = &MapLineMask::ofThisThread();
    pen.mask->nextStroke(mWidth, mHeight);
    pen.source = sourceOf(colour);
    pen.share = uint32_t(std::lround(65536.0 * 256 / 255 * std::min(alpha, 1.0)));

    for (const MapPolylines::Line& line : polylines.lines)
        polyline(pen, polylines.points.data() + line.begin, line.end - line.begin, line.closed);
    cairo_surface_flush(mSurface);
    mData = cairo_image_surface_get_data(mSurface);
    paint(pen);
    cairo_surface_mark_dirty(mSurface);
}

// Each pixel a stroke reached blends once, at the largest coverage it got.
void MapLineRaster::paint(const Pen& pen) const
{
    const MapLineMask& mask = *pen.mask;
    const Source source = pen.source;
    const uint32_t share = pen.share;
    const size_t count = mask.touched.size();
    for (size_t t = 0; t < count; ++t) {
        const MapLineMask::Tile& tile = mask.touched[t];
        const uint8_t* cells = mask.cells.data() + 64 * t;
        const int left = int(tile.x) * 8;
        for (int y = int(tile.y) * 8, end = y + 8; y < end; ++y, cells += 8) {
            uint64_t eight;
            std::memcpy(&eight, cells, 8);
            if (eight == 0)
                continue;
            // Only pixels in the clip got coverage.
            unsigned char* const row = mData + size_t(y) * size_t(mStride) + 4 * size_t(left);
            for (int i = 0; i < 8; i += 4) {
                uint32_t four;
                std::memcpy(&four, cells + i, 4);
                if (four == 0)
                    continue;
                if (left + i >= mLeft && left + i + 4 <= mRight) {
                    blendFour(source, four, share, row + 4 * i);
                    continue;
                }
                for (int k = i; k < i + 4; ++k)
                    if (cells[k] != 0)
                        blend(source, shareOf(cells[k], share), row + 4 * k);
            }
        }
    }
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
    // Each row's first and last pixel whose centres lie in the box about the
    // edge, in the clip and in both slabs, stepped from row to row: the
    // centre of pixel i lies at i + 0.5.
    const double boxStart = std::max(std::min(a.x, b.x) - reach - 0.5, double(mLeft)),
                 boxEnd = std::min(std::max(a.x, b.x) + reach - 0.5, double(mRight - 1));
    if (!(boxStart <= boxEnd))
        return;
    const double dy = top + 0.5 - a.y;
    double alongStart = along.middle - along.half - 0.5 + along.slope * dy,
           alongEnd = along.middle + along.half - 0.5 + along.slope * dy,
           acrossStart = across.middle - across.half - 0.5 + across.slope * dy,
           acrossEnd = across.middle + across.half - 0.5 + across.slope * dy;
    const int left = int(boxStart);
    const double dx = left + 0.5 - a.x;
    const Run run(coverage, left, float(ux), float(-uy), float(length / 2));
    // Where pixel `left` of the row lies along the edge and across it.
    float rowAlong = float(ux * dx + uy * dy), rowAcross = float(ux * dy - uy * dx);
    const float alongByY = float(uy), acrossByY = float(ux);
    MapLineMask& mask = *pen.mask;
    for (int y = top; y <= bottom; ++y, alongStart += along.slope, alongEnd += along.slope,
             acrossStart += across.slope, acrossEnd += across.slope, rowAlong += alongByY, rowAcross += acrossByY) {
        const double from = larger(boxStart, larger(alongStart, acrossStart)),
                     to = smaller(boxEnd, smaller(alongEnd, acrossEnd));
        if (!(from <= to))
            continue;
        // Both lie in the clip, at 0 or above: conversion rounds down.
        int first = int(from);
        first += first < from;
        const int last = int(to);
        if (first <= last)
            run.raise(mask, y, first, last, rowAlong, rowAcross);
    }
}
