#include "MapGeometry.h"

#include "MapAreaRaster.h"
#include "MapLineRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

const MapDetail kFullMapDetail{0.0, 0.0, false, false};
const MapDetail kPixelMapDetail{0.5, 1.0, true, true};

namespace {

using CanvasPoint = MapCanvasPoint;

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

// Adds each polyline to the current path as a sub-path of its own.
void appendPath(cairo_t* cr, const MapPolylines& polylines)
{
    for (const MapPolylines::Line& line : polylines.lines) {
        const CanvasPoint& first = polylines.points[line.begin];
        cairo_move_to(cr, first.x, first.y);
        for (size_t i = line.begin + 1; i < line.end; ++i)
            cairo_line_to(cr, polylines.points[i].x, polylines.points[i].y);
        if (line.closed)
            cairo_close_path(cr);
    }
}

// Fills an area and outlines it. Where the map's own scan converters draw
// (`raster` and `fills`, both null where cairo draws) the fill goes through
// them, and so does the outline unless it is dashed; cairo takes `outline`,
// the area's polylines, as its path. `boxes`, when given, are the same shape
// as boxes.
void drawArea(cairo_t* cr, MapLineRaster* raster, MapAreaRaster* fills, const MapPolylines& outline,
              const std::vector<MapRegion>* boxes, const OsmWay& way, double strokeScale)
{
    const OsmRgba fill = osmAreaFill(way.feature);
    const OsmOutlineStyle style = osmAreaOutline(way.feature, way.boundary);
    const double width = style.baseWidth * strokeScale;
    if (fills) {
        if (boxes)
            fills->fillBoxes(*boxes, fill, fill.a);
        else
            fills->fill(outline, fill, fill.a);
        if (!style.dashed) {
            raster->stroke(outline, style.colour, style.colour.a, width);
            return;
        }
    }
    cairo_new_path(cr);
    appendPath(cr, outline);
    if (!fills) {
        setSource(cr, fill, fill.a);
        cairo_fill_preserve(cr);
    }
    setDash(cr, style.dashed);
    setSource(cr, style.colour, style.colour.a);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    setDash(cr, false);
}

bool isDashed(const OsmWay& way)
{
    return way.tunnel || osmLineStyle(way.feature).alwaysDashed;
}

// The strokes of a line, each through `stroke(colour, alpha, width,
// dashed)`: a bridge's casing under the line itself.
template <typename Stroke>
void strokeLine(const OsmWay& way, double width, Stroke stroke)
{
    if (way.bridge)
        stroke(kOsmBridgeCasing, kOsmBridgeCasing.a, width + 2, false);
    stroke(osmLineStyle(way.feature).colour, way.tunnel ? kOsmTunnelAlpha : kOsmLineAlpha, width, isDashed(way));
}

bool sameLineStyle(const OsmWay& a, const OsmWay& b)
{
    return a.feature == b.feature && a.bridge == b.bridge && a.tunnel == b.tunnel;
}

// The widest stroke a way of this class gets, bridge casing included.
double strokeReach(const OsmWay& way, double strokeScale)
{
    if (isOsmAreaFeature(way.feature))
        return osmAreaOutline(way.feature, way.boundary).baseWidth * strokeScale;
    return osmLineStyle(way.feature).baseWidth * strokeScale + (way.bridge ? 2 : 0);
}

// At a small zoom a way's nodes crowd into a few pixels, and every node of a
// line costs a round join that changes nothing visible: lines skip nodes
// closer than half a pixel. Where cairo dashes a line, its dashes follow the
// path it is given, so such a line keeps every node; the scan converter's
// dashes are measured along every node before the pieces are thinned.
constexpr double kLineStep = 0.5;

// Lines that follow each other in drawing order with one style are stroked
// together: one stroke per run instead of one per way keeps a city's map
// fast, and dashes still start afresh on every way. The scan converter draws
// them where it can, cairo elsewhere.
class LineRun
{
public:
    LineRun(cairo_t* cr, MapLineRaster* raster, double strokeScale, const MapRegion& region)
        : mCr(cr), mRaster(raster), mStrokeScale(strokeScale), mRegion(region)
    {
    }

    void add(const OsmWay& way, const std::vector<CanvasPoint>& points)
    {
        if (mStyle && !sameLineStyle(*mStyle, way))
            flush();
        if (!mStyle)
            mStyle = &way;
        const bool dashed = isDashed(way);
        if (!mRaster) {
            addMapPolyline(points, way.area, dashed ? 0.0 : kLineStep, mLines);
            return;
        }
        // Dashes and bridge casings reach no farther than the widest stroke.
        const double reach = strokeReach(way, mStrokeScale) + 1;
        if (dashed)
            addMapDashes(points, way.area, kOsmDashOn, kOsmDashOff, kLineStep,
                         {mRegion.left - reach, mRegion.top - reach, mRegion.right + reach, mRegion.bottom + reach},
                         mDashes);
        if (!dashed || way.bridge)
            addMapPolyline(points, way.area, kLineStep, mLines);
    }

    void flush()
    {
        if (!mStyle)
            return;
        const double width = osmLineStyle(mStyle->feature).baseWidth * mStrokeScale;
        if (mRaster) {
            strokeLine(*mStyle, width, [&](const OsmRgba& colour, double alpha, double w, bool dashed) {
                mRaster->stroke(dashed ? mDashes : mLines, colour, alpha, w);
            });
        } else {
            cairo_new_path(mCr);
            appendPath(mCr, mLines);
            strokeLine(*mStyle, width, [&](const OsmRgba& colour, double alpha, double w, bool dashed) {
                setDash(mCr, dashed);
                setSource(mCr, colour, alpha);
                cairo_set_line_width(mCr, w);
                cairo_stroke_preserve(mCr);
            });
            setDash(mCr, false);
            cairo_new_path(mCr);
        }
        mLines.clear();
        mDashes.clear();
        mStyle = nullptr;
    }

private:
    cairo_t* mCr;
    MapLineRaster* mRaster; // null where cairo strokes every line
    double mStrokeScale;
    MapRegion mRegion;
    const OsmWay* mStyle = nullptr;  // first way of the run, null when none is pending
    MapPolylines mLines;             // the run's ways
    MapPolylines mDashes;            // the pieces their dashes cover, for the scan converter
};

// Areas too small for their shape to show are drawn as their boxes, and those
// that follow each other in drawing order with one style are filled and
// outlined together: a town's buildings seen from afar cost two operations
// instead of two each.
class DotRun
{
public:
    DotRun(cairo_t* cr, MapLineRaster* raster, MapAreaRaster* fills, double strokeScale)
        : mCr(cr), mRaster(raster), mFills(fills), mStrokeScale(strokeScale)
    {
    }

    void add(const OsmWay& way, const CanvasBox& box)
    {
        if (mStyle && (mStyle->feature != way.feature || mStyle->boundary != way.boundary))
            flush();
        if (!mStyle)
            mStyle = &way;
        addMapPolyline({{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}},
                       true, 0.0, mBoxes);
        if (mFills)
            mBoxAreas.push_back({box.left, box.top, box.right, box.bottom});
    }

    void flush()
    {
        if (mStyle)
            drawArea(mCr, mRaster, mFills, mBoxes, &mBoxAreas, *mStyle, mStrokeScale);
        mBoxes.clear();
        mBoxAreas.clear();
        mStyle = nullptr;
    }

private:
    cairo_t* mCr;
    MapLineRaster* mRaster; // null where cairo draws the areas
    MapAreaRaster* mFills;  // null where cairo draws the areas
    double mStrokeScale;
    const OsmWay* mStyle = nullptr;   // first area of the run, null when none is pending
    MapPolylines mBoxes;              // the run's boxes as outlines
    std::vector<MapRegion> mBoxAreas; // and as boxes, for the scan converter
};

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

void drawMapGeometry(cairo_t* cr, const std::vector<OsmWay>& ways, const MapView& view, const MapDetail& detail,
                     const std::atomic<bool>* stop)
{
    const double strokeScale = osmStrokeScale(view.zoom);
    std::vector<CanvasPoint> points;
    MapPolylines outline;
    CanvasBox box;
    MapLineRaster raster(cr);
    MapLineRaster* scanner = detail.scannedLines && raster.isUsable() ? &raster : nullptr;
    MapAreaRaster areaRaster(cr);
    MapAreaRaster* fills = scanner ? &areaRaster : nullptr;
    LineRun lines(cr, scanner, strokeScale, mapCacheRegion(view));
    DotRun dots(cr, scanner, fills, strokeScale);
    cairo_save(cr);
    // Every stroke of the map, lines and outlines, has round caps and joins.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (detail.fastEdges)
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
    for (const OsmWay* way : mapDrawingOrder(ways)) {
        if (stop && stop->load(std::memory_order_relaxed))
            break;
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
        outline.clear();
        addMapPolyline(points, way->area, detail.areaStep, outline);
        drawArea(cr, scanner, fills, outline, nullptr, *way, strokeScale);
    }
    lines.flush();
    dots.flush();
    cairo_restore(cr);
    cairo_new_path(cr);
}
