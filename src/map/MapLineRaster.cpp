#include "MapLineRaster.h"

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

// Where a line turns by less than about 20 degrees its node draws no wedge of
// its own: the bands on either side reach past the node far enough to cover
// it, their distance across standing in for the distance to the node (a few
// hundredths of a pixel less). Most nodes of a map's lines are such.
constexpr double kStraightTurn = 0.94;

// The side of a line through a node where n . (p - node) >= 0, taken row by
// row.
struct HalfPlane
{
    double nx, ny, inverse;

    HalfPlane(double x, double y) : nx(x), ny(y), inverse(x != 0 ? 1 / x : 0) {}

    // Narrows the range of x - node.x of a row `dy` below the node to the
    // side; false when no part of the row lies on it.
    bool narrow(double dy, double& left, double& right) const
    {
        const double bound = (-kSeam - ny * dy) * inverse;
        if (nx > 0)
            left = std::max(left, bound);
        else if (nx < 0)
            right = std::min(right, bound);
        else
            return ny * dy >= -kSeam;
        return true;
    }
};

} // namespace

struct MapLineRaster::Pen
{
    double reach; // half the width + 0.5: a pixel centre this far off gets nothing
    double most;  // the coverage of a pixel the line crosses whole: min(1, width)
    MapRegion near; // beyond it nothing reaches the clip
    uint32_t stroke; // the stroke's stamp in the mask
    CoverageMask* mask;
    Source source;
    // Raising a pixel's coverage in this stroke from m to c blends the source
    // over it at a share of (c - m) * share[m] / 256: with alpha a that is
    // a(c - m) / (1 - a m), which leaves the pixel at source * a c + what was
    // under it * (1 - a c), as one cairo stroke at coverage c would.
    const float* share;
};

void MapLineRaster::stroke(const MapPolylines& polylines, const OsmRgba& colour, double alpha, double width)
{
    if (!mUsable || mRight <= mLeft || mBottom <= mTop || !(width > 0) || !(alpha > 0))
        return;
    Pen pen;
    pen.reach = width / 2 + 0.5;
    pen.most = std::min(1.0, width);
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

const float* MapLineRaster::shareFor(double alpha)
{
    for (const auto& [a, share] : mShares)
        if (a == alpha)
            return share.data();
    mShares.emplace_back(alpha, std::array<float, 256>());
    std::array<float, 256>& share = mShares.back().second;
    for (int m = 0; m < 256; ++m)
        share[size_t(m)] = float(256.0 / 255.0 * alpha / std::max(1e-6, 1 - alpha * m / 255.0));
    return share.data();
}

inline bool MapLineRaster::pixels(double left, double right, int& first, int& last) const
{
    // The pixel x has its centre at x + 0.5.
    const double from = std::max(left - 0.5, double(mLeft)), to = std::min(right - 0.5, double(mRight - 1));
    if (!(from <= to))
        return false;
    // Both lie in the image now, at 0 or above: conversion rounds down.
    first = int(from);
    first += first < from;
    last = int(to);
    return first <= last;
}

// A pixel nearest to the inside of an edge lies in the edge's band, one
// nearest to a node in the node's wedge (between the two edges' normals
// there, on the outer side) or cap: each piece gives the pixels in it their
// distance to the piece, and the largest coverage wins, so every pixel gets
// the coverage of its distance to the line while few are looked at twice.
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
    if (n == 0)
        return;
    if (n == 1) {
        joint(pen, p[0], nullptr, nullptr);
        return;
    }
    const bool loop = closed && n > 2;
    const size_t edges = loop ? n : n - 1;
    std::vector<MapCanvasPoint>& u = mDirections;
    u.resize(edges);
    for (size_t k = 0; k < edges; ++k) {
        const MapCanvasPoint& a = p[k];
        const MapCanvasPoint& b = p[(k + 1) % n];
        const double length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
        u[k] = {(b.x - a.x) / length, (b.y - a.y) / length};
    }
    // How far the bands reach past the node between edges `in` and `out`;
    // where the line turns too much for that, the node's wedge is drawn.
    const auto reachPast = [&](size_t in, size_t out) {
        const double turn = u[in].x * u[out].x + u[in].y * u[out].y;
        if (turn >= kStraightTurn)
            return pen.reach * std::sqrt((1 - turn) / 2) + kSeam;
        joint(pen, p[out], &u[in], &u[out]);
        return 0.0;
    };
    const double first = loop ? reachPast(edges - 1, 0) : 0.0;
    double before = first;
    for (size_t k = 0; k < edges; ++k) {
        const double after = k + 1 < edges ? reachPast(k, k + 1) : loop ? first : 0.0;
        band(pen, p[k], p[(k + 1) % n], u[k], before, after);
        before = after;
    }
    if (!loop) {
        const MapCanvasPoint back{-u[0].x, -u[0].y}, on{-u[edges - 1].x, -u[edges - 1].y};
        joint(pen, p[0], &back, &u[0]);
        joint(pen, p[n - 1], &u[edges - 1], &on);
    }
}

void MapLineRaster::band(const Pen& pen, MapCanvasPoint from, MapCanvasPoint to, MapCanvasPoint u, double before,
                         double after) const
{
    // A far-off end would lose its neighbour's precision: cut to the clip first.
    double enter, leave;
    if (!clipMapEdge(from, to, pen.near, enter, leave))
        return;
    const MapCanvasPoint a = pointAlong(from, to, enter), b = pointAlong(from, to, leave);
    const double length = (b.x - a.x) * u.x + (b.y - a.y) * u.y;
    if (!(length > 0))
        return;
    const double ux = u.x, uy = u.y, reach = pen.reach;
    const double rows = reach + std::max(before, after);
    const int top = std::max(mTop, int(std::floor(std::min(a.y, b.y) - rows)));
    const int bottom = std::min(mBottom - 1, int(std::floor(std::max(a.y, b.y) + rows)));
    // Per row the band's pixel centres lie where both the distance along
    // the edge and the one across it are in range: two slabs in x.
    const double alongFrom = -before - kSeam, alongTo = length + after + kSeam;
    const double inverseX = ux != 0 ? 1 / ux : 0, inverseY = uy != 0 ? 1 / uy : 0;
    const float fReach = float(reach), fMost = float(pen.most), step = float(-uy);
    for (int y = top; y <= bottom; ++y) {
        const double dy = y + 0.5 - a.y;
        double left = -HUGE_VAL, right = HUGE_VAL;
        // along: ux * dx + uy * dy in alongFrom..alongTo
        if (ux != 0) {
            const double p = (alongFrom - uy * dy) * inverseX, q = (alongTo - uy * dy) * inverseX;
            left = std::min(p, q);
            right = std::max(p, q);
        } else if (uy * dy < alongFrom || uy * dy > alongTo) {
            continue;
        }
        // across: ux * dy - uy * dx in -reach..reach
        if (uy != 0) {
            const double p = (ux * dy - reach) * inverseY, q = (ux * dy + reach) * inverseY;
            left = std::max(left, std::min(p, q));
            right = std::min(right, std::max(p, q));
        } else if (std::fabs(dy) > reach) {
            continue;
        }
        int firstX, lastX;
        if (!pixels(a.x + left, a.x + right, firstX, lastX))
            continue;
        const float across = float(ux * dy - uy * (firstX + 0.5 - a.x));
        span(pen, y, firstX, lastX, [&](int i) { return std::min(fMost, fReach - std::fabs(across + step * float(i))); });
    }
}

void MapLineRaster::joint(const Pen& pen, MapCanvasPoint v, const MapCanvasPoint* in,
                          const MapCanvasPoint* out) const
{
    if (!(v.x >= pen.near.left && v.x <= pen.near.right && v.y >= pen.near.top && v.y <= pen.near.bottom))
        return;
    // In front of `in`, behind `out`.
    const HalfPlane front = in ? HalfPlane(in->x, in->y) : HalfPlane(0, 0);
    const HalfPlane behind = out ? HalfPlane(-out->x, -out->y) : HalfPlane(0, 0);
    const double reach = pen.reach;
    const int top = std::max(mTop, int(std::floor(v.y - reach)));
    const int bottom = std::min(mBottom - 1, int(std::floor(v.y + reach)));
    const float fReach = float(reach), fMost = float(pen.most);
    for (int y = top; y <= bottom; ++y) {
        const double dy = y + 0.5 - v.y;
        const double chord = reach * reach - dy * dy;
        if (!(chord > 0))
            continue;
        double right = std::sqrt(chord), left = -right;
        int first, last;
        if (!front.narrow(dy, left, right) || !behind.narrow(dy, left, right) ||
            !pixels(v.x + left, v.x + right, first, last))
            continue;
        const float ey = float(dy), ex = float(first + 0.5 - v.x);
        span(pen, y, first, last, [&](int i) {
            const float x = ex + float(i);
            return std::min(fMost, fReach - std::sqrt(x * x + ey * ey));
        });
    }
}

inline void MapLineRaster::cover(const Pen& pen, uint8_t& cell, unsigned char* at, uint32_t coverage)
{
    // Branch-free: a pixel whose coverage does not rise blends at share 0,
    // which leaves it exactly as it was.
    const uint32_t applied = cell;
    const uint32_t raised = std::max(coverage, applied);
    cell = uint8_t(raised);
    blend(pen.source, uint32_t(std::min(256.0f, float(raised - applied) * pen.share[applied] + 0.5f)), at);
}

template <typename CoverageAt>
void MapLineRaster::span(const Pen& pen, int y, int first, int last, CoverageAt coverageAt) const
{
    const size_t tileRow = size_t(y / 8) * pen.mask->tilesAcross;
    const size_t inTile = size_t(y % 8) * 8;
    unsigned char* pixel = mData + size_t(y) * size_t(mStride) + 4 * size_t(first);
    for (int x = first; x <= last; ++x, pixel += 4) {
        const float coverage = std::max(0.0f, coverageAt(x - first));
        const size_t tile = tileRow + size_t(x / 8);
        uint8_t* cells = pen.mask->coverage.data() + 64 * tile;
        if (pen.mask->stamps[tile] != pen.stroke) {
            pen.mask->stamps[tile] = pen.stroke;
            std::memset(cells, 0, 64);
        }
        cover(pen, cells[inTile + size_t(x % 8)], pixel, uint32_t(coverage * 255 + 0.5f));
    }
}
