#include "MapPolylines.h"

#include <algorithm>
#include <cmath>

namespace {

// A polyline being added point by point, thinned as it goes: a point closer
// than the step to the one before is left out, and so is a run of points
// that all lie within the tolerance of the chord from the last point kept to
// the point after them.
class PolylineBuilder
{
public:
    PolylineBuilder(MapPolylines& into, double minimumStep, double tolerance)
        : mInto(into), mStep2(minimumStep * minimumStep), mTolerance2(tolerance * tolerance)
    {
    }

    void start(const MapCanvasPoint& p)
    {
        mBegin = mInto.points.size();
        mInto.points.push_back(p);
        mCount = 0;
        mLast = p;
    }

    // A point within the line: left out when it lies too close to the one before.
    void pass(const MapCanvasPoint& p)
    {
        const double dx = p.x - mLast.x, dy = p.y - mLast.y;
        if (!(dx * dx + dy * dy >= mStep2))
            return;
        mLast = p;
        if (mTolerance2 == 0) {
            mInto.points.push_back(p);
            return;
        }
        if (mCount == kRun || (mCount > 0 && !straight(mInto.points.back(), p)))
            keepRunEnd();
        mRun[mCount++] = p;
    }

    void finish(const MapCanvasPoint& p, bool closed)
    {
        if (mCount > 0 && !straight(mInto.points.back(), p))
            keepRunEnd();
        mCount = 0;
        mInto.points.push_back(p);
        mInto.lines.push_back({mBegin, mInto.points.size(), closed});
    }

private:
    // At most this many points after the last one kept wait for a chord that
    // leaves them out, the last of them the chord's end so far.
    static constexpr int kRun = 16;

    void keepRunEnd()
    {
        mInto.points.push_back(mRun[mCount - 1]);
        mCount = 0;
    }

    // Whether every point of the run lies within the tolerance of the chord from `a` to `b`.
    bool straight(const MapCanvasPoint& a, const MapCanvasPoint& b) const
    {
        const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
        // Beside the chord the distance squared times length2 is compared,
        // which spares a division for every point of the run.
        const double beside = mTolerance2 * length2;
        for (int i = 0; i < mCount; ++i) {
            const double wx = mRun[i].x - a.x, wy = mRun[i].y - a.y, t = wx * dx + wy * dy;
            bool near;
            if (t <= 0) {
                near = wx * wx + wy * wy <= mTolerance2;
            } else if (t >= length2) {
                const double vx = mRun[i].x - b.x, vy = mRun[i].y - b.y;
                near = vx * vx + vy * vy <= mTolerance2;
            } else {
                const double cross = wx * dy - wy * dx;
                near = cross * cross <= beside;
            }
            if (!near)
                return false;
        }
        return true;
    }

    MapPolylines& mInto;
    double mStep2, mTolerance2;
    size_t mBegin = 0;
    MapCanvasPoint mLast{0, 0}; // the last point passed
    MapCanvasPoint mRun[kRun];
    int mCount = 0;
};

} // namespace

void addMapPolyline(const std::vector<MapCanvasPoint>& points, bool closed, double minimumStep,
                    MapPolylines& into, double tolerance)
{
    PolylineBuilder line(into, minimumStep, tolerance);
    line.start(points.front());
    for (size_t i = 1; i + 1 < points.size(); ++i)
        line.pass(points[i]);
    if (points.size() > 1)
        line.finish(points.back(), closed);
    else
        into.lines.push_back({into.points.size() - 1, into.points.size(), closed});
}

void addMapDashes(const std::vector<MapCanvasPoint>& points, bool closed, double on, double off,
                  double minimumStep, const MapRegion& region, MapPolylines& into, double tolerance)
{
    PolylineBuilder piece(into, minimumStep, tolerance);
    const double period = on + off;
    double phase = 0; // along the pattern: a dash below `on`, a gap above
    bool open = false; // a piece is under way, which holds while inside and within a dash
    const size_t edges = closed ? points.size() : points.size() - 1;
    for (size_t i = 0; i < edges; ++i) {
        const MapCanvasPoint& p = points[i];
        const MapCanvasPoint& q = points[i + 1 < points.size() ? i + 1 : 0];
        const double length = std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
        if (!(length > 0))
            continue;
        const bool whole = isInMapRegion(p, region) && isInMapRegion(q, region);
        double enter = 0, leave = 1;
        if (!whole && !clipMapEdge(p, q, region, enter, leave)) {
            if (open)
                piece.finish(p, false);
            open = false;
            phase = std::fmod(phase + length, period);
            continue;
        }
        // Distances within the region run from where the edge enters it: a
        // far-off end would cost the points near the region their precision.
        const MapCanvasPoint inFrom = whole ? p : pointAlong(p, q, enter), inTo = whole ? q : pointAlong(p, q, leave);
        const double span =
            whole ? length
                  : std::sqrt((inTo.x - inFrom.x) * (inTo.x - inFrom.x) + (inTo.y - inFrom.y) * (inTo.y - inFrom.y));
        // Most edges at a small zoom lie within one dash or gap: the
        // direction is worked out only for an edge where one changes.
        const auto at = [&](double distance) {
            if (distance >= span)
                return inTo;
            const double ux = (q.x - p.x) / length, uy = (q.y - p.y) / length;
            return MapCanvasPoint{inFrom.x + distance * ux, inFrom.y + distance * uy};
        };
        if (enter > 0) {
            if (open)
                piece.finish(p, false);
            open = false;
            phase = std::fmod(phase + enter * length, period);
        }
        double done = 0;
        if (!open && phase < on) {
            piece.start(inFrom);
            open = true;
        }
        for (;;) {
            const double change = open ? on - phase : period - phase;
            if (done + change >= span)
                break;
            done += change;
            if (open)
                piece.finish(at(done), false);
            else
                piece.start(at(done));
            open = !open;
            phase = open ? 0 : on;
        }
        phase += span - done;
        if (leave < 1) {
            if (open)
                piece.finish(inTo, false);
            open = false;
            phase = std::fmod(phase + (1 - leave) * length, period);
        } else if (open && i + 1 < edges) {
            piece.pass(q);
        }
    }
    if (open)
        piece.finish(points[edges % points.size()], false);
}

bool clipMapEdge(const MapCanvasPoint& a, const MapCanvasPoint& b, const MapRegion& region, double& enter,
                 double& leave)
{
    enter = 0;
    leave = 1;
    if (isInMapRegion(a, region) && isInMapRegion(b, region))
        return true;
    const double dx = b.x - a.x, dy = b.y - a.y;
    // p * t <= q for t along the edge.
    const auto side = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
        return enter <= leave;
    };
    return side(-dx, a.x - region.left) && side(dx, region.right - a.x) && side(-dy, a.y - region.top) &&
           side(dy, region.bottom - a.y);
}

MapCanvasPoint pointAlong(const MapCanvasPoint& a, const MapCanvasPoint& b, double t)
{
    if (t <= 0.5)
        return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    return {b.x - (1 - t) * (b.x - a.x), b.y - (1 - t) * (b.y - a.y)};
}
