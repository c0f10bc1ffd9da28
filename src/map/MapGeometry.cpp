#include "MapGeometry.h"

#include "MapAreaRaster.h"
#include "MapDrawnRows.h"
#include "MapLineRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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

// Whether the box of `entry`'s nodes, widened by the stroke, may reach the
// region, told from its corners alone: the ground plane maps a position on
// the map to the canvas by a linear function, so every node lands within
// their box (widened by a pixel against rounding).
bool mayReach(const MapDrawingList::Entry& entry, const MapView& view, double strokeWidth, const MapRegion& region)
{
    if (!view.ground)
        return true;
    const OsmBox& b = entry.box;
    const double inf = std::numeric_limits<double>::infinity();
    CanvasBox box{inf, inf, -inf, -inf};
    for (const OsmPoint& corner : {OsmPoint{b.south, b.west}, OsmPoint{b.south, b.east}, OsmPoint{b.north, b.west},
                                   OsmPoint{b.north, b.east}}) {
        double x, y;
        view.ground->projectGround(corner.latitude, corner.longitude, x, y);
        if (!(std::isfinite(x) && std::isfinite(y)))
            return true;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
    }
    const double reach = strokeWidth + 1;
    return box.right + reach >= region.left && box.left - reach <= region.right && box.bottom + reach >= region.top &&
           box.top - reach <= region.bottom;
}

// Notes in `rows` where a way's strokes and fill reach, `reach` beyond its
// nodes: a way over few bands by its box, a longer one by the boxes of runs
// of its edges (a fill lies between the edges that cross its rows, so it is
// covered too), and a closed one by its closing edge as well.
void noteRows(const std::vector<CanvasPoint>& points, bool closed, const CanvasBox& box, double reach,
              MapDrawnRows& rows)
{
    constexpr size_t kRun = 32;
    if (box.bottom - box.top < 2 * MapDrawnRows::kBand || points.size() <= kRun) {
        rows.add(box.left - reach, box.top - reach, box.right + reach, box.bottom + reach);
        return;
    }
    const auto addRun = [&](size_t from, size_t to) { // points from..to, both included
        double left = points[from].x, right = left, top = points[from].y, bottom = top;
        for (size_t i = from + 1; i <= to; ++i) {
            left = std::min(left, points[i].x);
            right = std::max(right, points[i].x);
            top = std::min(top, points[i].y);
            bottom = std::max(bottom, points[i].y);
        }
        rows.add(left - reach, top - reach, right + reach, bottom + reach);
    };
    for (size_t from = 0; from + 1 < points.size(); from += kRun)
        addRun(from, std::min(from + kRun, points.size() - 1));
    if (closed) {
        const CanvasPoint &first = points.front(), &last = points.back();
        rows.add(std::min(first.x, last.x) - reach, std::min(first.y, last.y) - reach,
                 std::max(first.x, last.x) + reach, std::max(first.y, last.y) + reach);
    }
}

// Projects the way into `points` and `box`; false when the box, widened by
// the stroke, misses the region. Far-off coordinates (a one-point track makes
// the scale huge) would wrap in cairo's fixed-point numbers and draw spurious
// lines. A way to be drawn is noted in `rows`, when given, by its box and
// stroke and the pixel its edges' shades reach beyond.
bool projectInto(const MapDrawingList& list, const MapDrawingList::Entry& entry, const MapView& view,
                 double strokeWidth, const MapRegion& region, std::vector<CanvasPoint>& points, CanvasBox& box,
                 MapDrawnRows* rows)
{
    if (!mayReach(entry, view, strokeWidth, region))
        return false;
    const OsmPoint* nodes = list.nodes().data() + entry.begin;
    const size_t count = entry.end - entry.begin;
    points.resize(count);
    double left = std::numeric_limits<double>::infinity(), top = left, right = -left, bottom = -left;
    const auto add = [&](size_t i, double x, double y) {
        points[i] = {x, y};
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    };
    if (view.ground) {
        const ViewProjection& ground = *view.ground;
        for (size_t i = 0; i < count; ++i) {
            double x, y;
            ground.projectGround(nodes[i].latitude, nodes[i].longitude, x, y);
            add(i, x, y);
        }
    } else {
        for (size_t i = 0; i < count; ++i) {
            double x, y;
            view.project(nodes[i].latitude, nodes[i].longitude, x, y);
            add(i, x, y);
        }
    }
    box = CanvasBox{left, top, right, bottom};
    const bool finite = std::isfinite(box.left) && std::isfinite(box.right) && std::isfinite(box.top) &&
                        std::isfinite(box.bottom);
    if (!(finite && box.right + strokeWidth >= region.left && box.left - strokeWidth <= region.right &&
          box.bottom + strokeWidth >= region.top && box.top - strokeWidth <= region.bottom))
        return false;
    if (rows)
        noteRows(points, entry.way->area, box, strokeWidth + 1, *rows);
    return true;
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

// The widest stroke a way gets, bridge casing included.
double strokeReach(const MapDrawingList::Entry& entry, double strokeScale)
{
    return entry.baseWidth * strokeScale + (entry.casing ? 2 : 0);
}

// At a small zoom a way's nodes crowd into a few pixels, and every node of a
// line costs a band of its own that changes nothing visible: lines skip
// nodes closer than half a pixel, and runs of nodes that lie within a seventh
// of a pixel of a straight chord. Where cairo dashes a line, its dashes follow
// the path it is given, so such a line keeps every node; the scan converter's
// dashes are measured along every node before the pieces are thinned.
constexpr double kLineStep = 0.5, kLineTolerance = 0.15;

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

    void add(const MapDrawingList::Entry& entry, const std::vector<CanvasPoint>& points)
    {
        const OsmWay& way = *entry.way;
        if (mStyle && !sameLineStyle(*mStyle, way))
            flush();
        if (!mStyle)
            mStyle = &way;
        const bool dashed = entry.dashed;
        if (!mRaster) {
            addMapPolyline(points, way.area, dashed ? 0.0 : kLineStep, mLines, dashed ? 0.0 : kLineTolerance);
            return;
        }
        // Dashes and bridge casings reach no farther than the widest stroke.
        const double reach = strokeReach(entry, mStrokeScale) + 1;
        if (dashed)
            addMapDashes(points, way.area, kOsmDashOn, kOsmDashOff, kLineStep,
                         {mRegion.left - reach, mRegion.top - reach, mRegion.right + reach, mRegion.bottom + reach},
                         mDashes, kLineTolerance);
        if (!dashed || way.bridge)
            addMapPolyline(points, way.area, kLineStep, mLines, kLineTolerance);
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

namespace {

// Enough points, and an area class only as a closed way.
bool isDrawnAtSomeZoom(const OsmWay& way)
{
    return way.points.size() >= 2 && (way.area || !isOsmAreaFeature(way.feature));
}

} // namespace

bool isMapWayDrawn(const OsmWay& way, double zoom)
{
    return isDrawnAtSomeZoom(way) && !(minimumOsmGeometryZoom(way.feature) > zoom);
}

MapDrawingList::MapDrawingList(const std::vector<OsmWay>& ways) : mWays(&ways)
{
    size_t nodes = 0;
    for (const OsmWay& way : ways)
        nodes += way.points.size();
    mNodes.reserve(nodes);
    const double inf = std::numeric_limits<double>::infinity();
    for (const OsmWay* way : mapDrawingOrder(ways)) {
        if (!isDrawnAtSomeZoom(*way))
            continue;
        const bool area = isOsmAreaFeature(way->feature);
        Entry entry{way,
                    uint32_t(mNodes.size()),
                    uint32_t(mNodes.size() + way->points.size()),
                    OsmBox{inf, inf, -inf, -inf},
                    minimumOsmGeometryZoom(way->feature),
                    area ? osmAreaOutline(way->feature, way->boundary).baseWidth : osmLineStyle(way->feature).baseWidth,
                    area,
                    !area && isDashed(*way),
                    !area && way->bridge};
        for (const OsmPoint& p : way->points) {
            mNodes.push_back(p);
            entry.box = {std::min(entry.box.south, p.latitude), std::min(entry.box.west, p.longitude),
                         std::max(entry.box.north, p.latitude), std::max(entry.box.east, p.longitude)};
        }
        mEntries.push_back(entry);
    }
}

void drawMapGeometry(cairo_t* cr, const std::vector<OsmWay>& ways, const MapView& view, const MapDetail& detail,
                     const std::atomic<bool>* stop, const MapDrawingList* list, MapDrawnRows* rows)
{
    std::optional<MapDrawingList> made;
    if (!list || list->ways() != &ways)
        list = &made.emplace(ways);
    const double strokeScale = osmStrokeScale(view.zoom);
    const MapRegion region = mapCacheRegion(view);
    std::vector<CanvasPoint> points;
    MapPolylines outline;
    CanvasBox box;
    MapLineRaster raster(cr);
    MapLineRaster* scanner = detail.scannedLines && raster.isUsable() ? &raster : nullptr;
    MapAreaRaster areaRaster(cr);
    MapAreaRaster* fills = scanner ? &areaRaster : nullptr;
    LineRun lines(cr, scanner, strokeScale, region);
    DotRun dots(cr, scanner, fills, strokeScale);
    cairo_save(cr);
    // Every stroke of the map, lines and outlines, has round caps and joins.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (detail.fastEdges)
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
    for (const MapDrawingList::Entry& entry : list->entries()) {
        if (stop && stop->load(std::memory_order_relaxed))
            break;
        if (entry.minimumZoom > view.zoom)
            continue;
        if (!projectInto(*list, entry, view, strokeReach(entry, strokeScale), region, points, box, rows))
            continue;
        const OsmWay& way = *entry.way;
        if (!entry.area) {
            dots.flush();
            lines.add(entry, points);
            continue;
        }
        lines.flush();
        if (box.right - box.left < detail.dotBelow && box.bottom - box.top < detail.dotBelow) {
            dots.add(way, box);
            continue;
        }
        dots.flush();
        outline.clear();
        addMapPolyline(points, way.area, detail.areaStep, outline);
        drawArea(cr, scanner, fills, outline, nullptr, way, strokeScale);
    }
    lines.flush();
    dots.flush();
    cairo_restore(cr);
    cairo_new_path(cr);
}
