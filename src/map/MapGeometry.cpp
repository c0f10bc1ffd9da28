#include "MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct CanvasPoint
{
    double x, y;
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

// Projects the way into `points`; false when its box, widened by the stroke,
// misses the region. Far-off coordinates (a one-point track makes the scale
// huge) would wrap in cairo's fixed-point numbers and draw spurious lines.
bool projectInto(const OsmWay& way, const MapView& view, double strokeWidth,
                 std::vector<CanvasPoint>& points)
{
    points.clear();
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (const OsmPoint& p : way.points) {
        CanvasPoint c;
        view.project(p.latitude, p.longitude, c.x, c.y);
        points.push_back(c);
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    const MapRegion region = mapCacheRegion(view);
    const bool finite = std::isfinite(minX) && std::isfinite(maxX) && std::isfinite(minY) &&
                        std::isfinite(maxY);
    return finite && maxX + strokeWidth >= region.left && minX - strokeWidth <= region.right &&
           maxY + strokeWidth >= region.top && minY - strokeWidth <= region.bottom;
}

void buildPath(cairo_t* cr, const std::vector<CanvasPoint>& points, bool closed)
{
    cairo_new_path(cr);
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].x, points[i].y);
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
    setDash(cr, way.tunnel || style.alwaysDashed);
    setSource(cr, style.colour, way.tunnel ? kOsmTunnelAlpha : kOsmLineAlpha);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    setDash(cr, false);
}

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

void drawMapGeometry(cairo_t* cr, const std::vector<OsmWay>& ways, const MapView& view)
{
    const double strokeScale = osmStrokeScale(view.zoom);
    std::vector<CanvasPoint> points;
    for (const OsmWay* way : mapDrawingOrder(ways)) {
        if (!isMapWayDrawn(*way, view.zoom))
            continue;
        if (!projectInto(*way, view, strokeReach(*way, strokeScale), points))
            continue;
        buildPath(cr, points, way->area);
        if (isOsmAreaFeature(way->feature))
            drawArea(cr, *way, strokeScale);
        else
            drawLine(cr, *way, osmLineStyle(way->feature).baseWidth * strokeScale);
    }
    cairo_new_path(cr);
}
