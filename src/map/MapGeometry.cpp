#include "MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

const MapDetail kFullMapDetail{0.0, 0.0, false};
const MapDetail kPixelMapDetail{0.5, 1.0, true};

namespace {

struct CanvasPoint
{
    double x, y;
};

struct CanvasBox
{
    double left, top, right, bottom;
};

int layerKey(const OsmWay& way)
{
    return way.layer * 3 + (way.tunnel ? -1 : way.bridge ? 1 : 0);
}

void setSource(cairo_t* cr, const OsmRgba& colour, double alpha)
{
    cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, alpha);
}

void setDash(cairo_t* cr, bool dashed)
{
    static const double kDash[] = {kOsmDashOn, kOsmDashOff};
    cairo_set_dash(cr, kDash, dashed ? 2 : 0, 0.0);
}

// Projects the way into `points` and `box`; false when the box, widened by
// the stroke, misses the region. Far-off coordinates (a one-point track makes
// the scale huge) would wrap in cairo's fixed-point numbers and draw spurious
// lines.
bool projectInto(const OsmWay& way, const MapView& view, double strokeWidth,
                 std::vector<CanvasPoint>& points, CanvasBox& box)
{
    points.clear();
    const double inf = std::numeric_limits<double>::infinity();
    box = CanvasBox{inf, inf, -inf, -inf};
    for (const OsmPoint& p : way.points) {
        CanvasPoint c;
        view.project(p.latitude, p.longitude, c.x, c.y);
        points.push_back(c);
        box.left = std::min(box.left, c.x);
        box.right = std::max(box.right, c.x);
        box.top = std::min(box.top, c.y);
        box.bottom = std::max(box.bottom, c.y);
    }
    const MapRegion region = mapCacheRegion(view);
    const bool finite = std::isfinite(box.left) && std::isfinite(box.right) && std::isfinite(box.top) &&
                        std::isfinite(box.bottom);
    return finite && box.right + strokeWidth >= region.left && box.left - strokeWidth <= region.right &&
           box.bottom + strokeWidth >= region.top && box.top - strokeWidth <= region.bottom;
}

// Adds the way to the current path as a sub-path of its own, leaving out
// points closer than `minimumStep` to the last one added (the last point
// always stays).
void appendPath(cairo_t* cr, const std::vector<CanvasPoint>& points, bool closed,
                double minimumStep)
{
    CanvasPoint last = points[0];
    cairo_move_to(cr, last.x, last.y);
    for (size_t i = 1; i < points.size(); ++i) {
        const CanvasPoint& p = points[i];
        const double dx = p.x - last.x, dy = p.y - last.y;
        if (dx * dx + dy * dy < minimumStep * minimumStep && i + 1 < points.size())
            continue;
        cairo_line_to(cr, p.x, p.y);
        last = p;
    }
    if (closed)
        cairo_close_path(cr);
}

void drawArea(cairo_t* cr, const OsmWay& way, double strokeScale)
{
    const OsmRgba fill = osmAreaFill(way.feature);
    setSource(cr, fill, fill.a);
    cairo_fill_preserve(cr);
    const OsmOutlineStyle outline = osmAreaOutline(way.feature, way.boundary);
    setDash(cr, outline.dashed);
    setSource(cr, outline.colour, outline.colour.a);
    cairo_set_line_width(cr, outline.baseWidth * strokeScale);
    cairo_stroke(cr);
    setDash(cr, false);
}

bool isDashed(const OsmWay& way)
{
    return way.tunnel || osmLineStyle(way.feature).alwaysDashed;
}

void drawLine(cairo_t* cr, const OsmWay& way, double width)
{
    const OsmLineStyle style = osmLineStyle(way.feature);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (way.bridge) {
        setSource(cr, kOsmBridgeCasing, kOsmBridgeCasing.a);
        cairo_set_line_width(cr, width + 2);
        cairo_stroke_preserve(cr);
    }
    setDash(cr, isDashed(way));
    setSource(cr, style.colour, way.tunnel ? kOsmTunnelAlpha : kOsmLineAlpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    setDash(cr, false);
}

bool sameLineStyle(const OsmWay& a, const OsmWay& b)
{
    return a.feature == b.feature && a.bridge == b.bridge && a.tunnel == b.tunnel;
}

// At a small zoom a way's nodes crowd into a few pixels, and every node of a
// line costs a round join that changes nothing visible: solid lines skip
// nodes closer than half a pixel. Dashed lines keep every node (their dashes
// follow the path's length); areas follow the detail asked for.
double minimumLineStep(const OsmWay& way)
{
    return isDashed(way) ? 0.0 : 0.5;
}

// Lines that follow each other in drawing order with one style are stroked
// together: one stroke per run instead of one per way keeps a city's map
// fast, and dashes still start afresh on every way.
class LineRun
{
public:
    LineRun(cairo_t* cr, double strokeScale) : mCr(cr), mStrokeScale(strokeScale) {}

    void add(const OsmWay& way, const std::vector<CanvasPoint>& points)
    {
        if (mStyle && !sameLineStyle(*mStyle, way))
            flush();
        if (!mStyle) {
            cairo_new_path(mCr);
            mStyle = &way;
        }
        appendPath(mCr, points, way.area, minimumLineStep(way));
    }

    void flush()
    {
        if (mStyle)
            drawLine(mCr, *mStyle, osmLineStyle(mStyle->feature).baseWidth * mStrokeScale);
        mStyle = nullptr;
    }

private:
    cairo_t* mCr;
    double mStrokeScale;
    const OsmWay* mStyle = nullptr;  // first way of the run, null when none is pending
};

// Areas too small for their shape to show are drawn as their boxes, and those
// that follow each other in drawing order with one style are filled and
// outlined together: a town's buildings seen from afar cost two operations
// instead of two each.
class DotRun
{
public:
    DotRun(cairo_t* cr, double strokeScale) : mCr(cr), mStrokeScale(strokeScale) {}

    void add(const OsmWay& way, const CanvasBox& box)
    {
        if (mStyle && (mStyle->feature != way.feature || mStyle->boundary != way.boundary))
            flush();
        if (!mStyle) {
            cairo_new_path(mCr);
            mStyle = &way;
        }
        cairo_rectangle(mCr, box.left, box.top, box.right - box.left, box.bottom - box.top);
    }

    void flush()
    {
        if (mStyle)
            drawArea(mCr, *mStyle, mStrokeScale);
        mStyle = nullptr;
    }

private:
    cairo_t* mCr;
    double mStrokeScale;
    const OsmWay* mStyle = nullptr; // first area of the run, null when none is pending
};

// The widest stroke a way of this class gets, bridge casing included.
double strokeReach(const OsmWay& way, double strokeScale)
{
    if (isOsmAreaFeature(way.feature))
        return osmAreaOutline(way.feature, way.boundary).baseWidth * strokeScale;
    return osmLineStyle(way.feature).baseWidth * strokeScale + (way.bridge ? 2 : 0);
}

} // namespace

std::vector<const OsmWay*> mapDrawingOrder(const std::vector<OsmWay>& ways)
{
    std::vector<const OsmWay*> order;
    order.reserve(ways.size());
    for (const OsmWay& way : ways)
        order.push_back(&way);
    std::stable_sort(order.begin(), order.end(), [](const OsmWay* a, const OsmWay* b) {
        const int keyA = layerKey(*a), keyB = layerKey(*b);
        if (keyA != keyB)
            return keyA < keyB;
        return osmRenderOrder(a->feature) < osmRenderOrder(b->feature);
    });
    return order;
}

bool isMapWayDrawn(const OsmWay& way, double zoom)
{
    if (way.points.size() < 2)
        return false;
    if (isOsmAreaFeature(way.feature) && !way.area)
        return false;
    return !(minimumOsmGeometryZoom(way.feature) > zoom);
}

void drawMapGeometry(cairo_t* cr, const std::vector<OsmWay>& ways, const MapView& view, const MapDetail& detail)
{
    const double strokeScale = osmStrokeScale(view.zoom);
    std::vector<CanvasPoint> points;
    CanvasBox box;
    // Both runs build on the current path: one is flushed before the other adds.
    LineRun lines(cr, strokeScale);
    DotRun dots(cr, strokeScale);
    cairo_save(cr);
    if (detail.fastEdges)
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
    for (const OsmWay* way : mapDrawingOrder(ways)) {
        if (!isMapWayDrawn(*way, view.zoom))
            continue;
        if (!projectInto(*way, view, strokeReach(*way, strokeScale), points, box))
            continue;
        if (!isOsmAreaFeature(way->feature)) {
            dots.flush();
            lines.add(*way, points);
            continue;
        }
        lines.flush();
        if (box.right - box.left < detail.dotBelow && box.bottom - box.top < detail.dotBelow) {
            dots.add(*way, box);
            continue;
        }
        dots.flush();
        cairo_new_path(cr);
        appendPath(cr, points, way->area, detail.areaStep);
        drawArea(cr, *way, strokeScale);
    }
    lines.flush();
    dots.flush();
    cairo_restore(cr);
    cairo_new_path(cr);
}
