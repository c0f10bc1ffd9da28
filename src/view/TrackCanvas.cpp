// Index:
//   points      the track's coordinates, their blocks and their projection
//   layers      grid, height lines, lines, dots, flags, cursor
//   scene       the drawing order of one frame
//   cache       TrackCanvas: reuse of coordinates, projection and the base picture
#include "TrackCanvas.h"

#include "CanvasGrid.h"
#include "DotStamps.h"
#include "Track.h"
#include "TrackBackground.h"
#include "TrackLineScanner.h"
#include "WayPoint.h"
#include "WayPointLayer.h"

#include <algorithm>
#include <climits>
#include <cmath>

const DrawPrecision kExactDrawing{1e-4, false, false};
// Half a pixel: what is dropped moves the line by less than its antialiased
// edge, and a dot moved by a sixteenth of a pixel at most changes its edge
// by a few levels (bench_track_canvas measures the difference to the exact drawing).
const DrawPrecision kFastDrawing{0.5, true, true};

namespace {

const double kTwoPi = 6.283185307179586;
const int kChunkSegments = 128;
// Anything this far outside the canvas cannot reach it (the widest stroke is
// 4 pixels, the largest mark the cursor cross of 9).
const double kCullMargin = 12.0;

using Coords = TrackCanvas::Coords;
using Projected = TrackCanvas::Projected;

// [SECTION] points

// Latitude, longitude and elevation of point i.
void pointAt(const Coords& coords, int i, double c[3])
{
    const WayPoint* p = coords.track->getWayPoint(i);
    c[0] = p->getLatitude();
    c[1] = p->getLongitude();
    c[2] = p->getElevation();
}

// Squared distance between two points given by their latitude, longitude and elevation.
double modelDistanceSquared(const double* a, const double* b, double heightScale)
{
    const double dLat = a[0] - b[0], dLon = a[1] - b[1];
    const double dEle = (a[2] - b[2]) * heightScale;
    return dLat * dLat + dLon * dLon + dEle * dEle;
}

// Levels from a millionth of the track's extent up, four times coarser each;
// a level that keeps more than half the points is left out (the frame then
// looks at every point, which costs little more).
void buildLevels(Coords& coords, const std::vector<double>& points)
{
    coords.levels.clear();
    const int count = coords.count;
    if (coords.blocks.empty())
        return;
    double low[3], high[3];
    for (int k = 0; k < 3; ++k) {
        low[k] = coords.blocks[0].low[k];
        high[k] = coords.blocks[0].high[k];
        for (const Coords::Block& b : coords.blocks) {
            low[k] = std::min(low[k], b.low[k]);
            high[k] = std::max(high[k], b.high[k]);
        }
    }
    const double heightScale = 1.0 / ViewProjection::kMetresPerDegree;
    const double extent = std::hypot(high[0] - low[0], high[1] - low[1], (high[2] - low[2]) * heightScale);
    if (!(extent > 0) || !std::isfinite(extent))
        return;
    const double* p = points.data();
    for (double tolerance = extent * 1e-6; tolerance < extent; tolerance *= 4) {
        Coords::Level level{tolerance, {}, {}, {}};
        const double limitSquared = tolerance * tolerance;
        for (const Coords::Block& b : coords.blocks) {
            level.blockStart.push_back(static_cast<int>(level.index.size()));
            int last = b.begin;
            level.index.push_back(last);
            for (int i = b.begin + 1; i < b.end; ++i)
                if (modelDistanceSquared(p + 3 * i, p + 3 * last, heightScale) >= limitSquared || i == count - 1) {
                    level.index.push_back(i);
                    last = i;
                }
        }
        level.blockStart.push_back(static_cast<int>(level.index.size()));
        if (level.index.size() <= static_cast<size_t>(count) / 2)
            for (int i : level.index)
                level.points.insert(level.points.end(), p + 3 * i, p + 3 * i + 3);
        const size_t kept = level.index.size();
        if (kept <= static_cast<size_t>(count) / 2)
            coords.levels.push_back(std::move(level));
        if (kept <= 2 * coords.blocks.size())
            break;
    }
}

} // namespace

void readTrackCoords(const Track& track, TrackCanvas::Coords& coords)
{
    const int count = track.getWayPointCount();
    coords.track = &track;
    coords.count = count;
    // All coordinates in one array while the blocks and levels are made; the
    // frames then read the levels and, zoomed in, the track itself.
    std::vector<double> points(static_cast<size_t>(count) * 3);
    for (int i = 0; i < count; ++i)
        pointAt(coords, i, &points[3 * static_cast<size_t>(i)]);
    // Each block's box also holds the first point of the next block, so every
    // segment lies inside the box of the block it starts in.
    coords.blocks.clear();
    for (int begin = 0; begin < count; begin += Coords::kBlockPoints) {
        const int last = std::min(count - 1, begin + Coords::kBlockPoints);
        Coords::Block b{begin, std::min(count, begin + Coords::kBlockPoints), {}, {}};
        for (int k = 0; k < 3; ++k)
            b.low[k] = b.high[k] = points[3 * begin + k];
        for (int i = begin + 1; i <= last; ++i)
            for (int k = 0; k < 3; ++k) {
                b.low[k] = std::min(b.low[k], points[3 * i + k]);
                b.high[k] = std::max(b.high[k], points[3 * i + k]);
            }
        coords.blocks.push_back(b);
    }
    buildLevels(coords, points);
}

namespace {

void projectPoint(const Coords& coords, const ViewProjection& proj, int i, bool showHeight, double& x, double& y)
{
    double c[3];
    pointAt(coords, i, c);
    proj.project(c[0], c[1], proj.drawnElevation(c[2], showHeight), x, y, true);
}

// Canvas rectangle grown by the cull margin; everything passes when not culling.
struct Viewport
{
    double left, top, right, bottom;
    bool cull;
    bool outside(double x0, double y0, double x1, double y1) const
    {
        return cull && (std::max(x0, x1) < left || std::min(x0, x1) > right || std::max(y0, y1) < top ||
                        std::min(y0, y1) > bottom);
    }
    bool outside(double x, double y) const { return outside(x, y, x, y); }
};

Viewport viewportFor(const ViewState& view, const DrawPrecision& precision)
{
    return Viewport{-kCullMargin, -kCullMargin, view.mWidth + kCullMargin, view.mHeight + kCullMargin, precision.cull};
}

// Whether anything of the block can land on the canvas: the projection is
// affine, so the corners of its box bound where its points go.
bool blockVisible(const Coords::Block& b, const ViewProjection& proj, bool showHeight, const Viewport& port)
{
    double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    for (int corner = 0; corner < 8; ++corner) {
        const double lat = corner & 1 ? b.high[0] : b.low[0];
        const double lon = corner & 2 ? b.high[1] : b.low[1];
        const double ele = proj.drawnElevation(corner & 4 ? b.high[2] : b.low[2], showHeight);
        double x, y;
        proj.project(lat, lon, ele, x, y, true);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    return !port.outside(left, top, right, bottom) || !std::isfinite(left + right + top + bottom);
}

// Keeps point i, whose latitude, longitude and elevation are at c.
void keep(Projected& out, const ViewProjection& proj, int i, const double* c, bool showHeight, bool joined)
{
    double x, y;
    proj.project(c[0], c[1], proj.drawnElevation(c[2], showHeight), x, y, true);
    out.line.push_back(x);
    out.line.push_back(y);
    if (showHeight) {
        double gx, gy;
        proj.projectGround(c[0], c[1], gx, gy);
        out.ground.push_back(gx);
        out.ground.push_back(gy);
    }
    out.index.push_back(i);
    out.joined.push_back(joined);
}

// Every point, in order (the exact drawing).
void projectEvery(const Coords& coords, const ViewProjection& proj, bool showHeight, Projected& out)
{
    out = Projected();
    for (int i = 0; i < coords.count; ++i) {
        double c[3];
        pointAt(coords, i, c);
        keep(out, proj, i, c, showHeight, i > 0);
    }
}

// The points worth drawing: blocks that cannot reach the canvas are left out,
// and so is every point closer than `step` pixels to the last kept one in the
// model before rotation. Rotating and dropping the depth never lengthens a
// distance, so a dropped point also lies within `step` of it on the canvas.
//
// The points looked at come from the coarsest level whose tolerance is at most
// a sixteenth of that step: a point the level left out lies within its
// tolerance of one it kept, so it lies within 1.0625 steps of a drawn one.
void projectVisible(const Coords& coords, const ViewProjection& proj, bool showHeight, double step,
                    const Viewport& port, Projected& out)
{
    out = Projected();
    const double limit = step / proj.scale();
    const double limitSquared = limit * limit;
    const double heightScale = showHeight ? 1.0 / ViewProjection::kMetresPerDegree : 0.0;
    const int count = coords.count;
    const Coords::Level* level = nullptr;
    for (const Coords::Level& l : coords.levels)
        if (l.tolerance <= limit / 16)
            level = &l;
    bool joined = false;
    int last = -1;
    double lastPoint[3] = {0, 0, 0};
    for (size_t b = 0; b < coords.blocks.size(); ++b) {
        const Coords::Block& block = coords.blocks[b];
        if (!blockVisible(block, proj, showHeight, port)) {
            // The segment into this block was drawn with the block before it.
            if (joined && block.begin > last) {
                double c[3];
                pointAt(coords, block.begin, c);
                keep(out, proj, block.begin, c, showHeight, true);
            }
            joined = false;
            continue;
        }
        const int first = level ? level->blockStart[b] : block.begin;
        const int end = level ? level->blockStart[b + 1] : block.end;
        for (int k = first; k < end; ++k) {
            const int i = level ? level->index[k] : k;
            double read[3];
            const double* c = level ? &level->points[3 * static_cast<size_t>(k)] : read;
            if (!level)
                pointAt(coords, i, read);
            if (joined && modelDistanceSquared(c, lastPoint, heightScale) < limitSquared && i != count - 1)
                continue;
            keep(out, proj, i, c, showHeight, joined);
            joined = true;
            last = i;
            std::copy(c, c + 3, lastPoint);
        }
    }
}

bool finite(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y);
}

double squared(double dx, double dy)
{
    return dx * dx + dy * dy;
}

// The kept points whose track index lies in [begin, end].
void keptRange(const Projected& pts, int begin, int end, size_t& first, size_t& last)
{
    first = std::lower_bound(pts.index.begin(), pts.index.end(), begin) - pts.index.begin();
    last = std::upper_bound(pts.index.begin(), pts.index.end(), end) - pts.index.begin();
}

// [SECTION] layers

// The runs of a polyline through the kept points [first, last). Points closer
// than minStep to the last drawn one are dropped, so are points that do not
// project to finite positions; segments wholly outside the canvas lift the pen.
void lineRuns(const Projected& pts, size_t first, size_t last, const Viewport& port, double minStep,
              TrackPolylines& runs)
{
    runs.xy.clear();
    runs.starts.clear();
    if (first < last) {
        const double minSquared = minStep * minStep;
        double prevX = pts.line[2 * first], prevY = pts.line[2 * first + 1];
        bool penDown = false;
        for (size_t k = first + 1; k < last; ++k) {
            const double x = pts.line[2 * k], y = pts.line[2 * k + 1];
            if (!finite(x, y) || (pts.joined[k] && squared(x - prevX, y - prevY) < minSquared))
                continue;
            if (!pts.joined[k] || port.outside(prevX, prevY, x, y)) {
                penDown = false;
            } else {
                if (!penDown) {
                    runs.starts.push_back(runs.xy.size() / 2);
                    runs.xy.insert(runs.xy.end(), {prevX, prevY});
                }
                runs.xy.insert(runs.xy.end(), {x, y});
                penDown = true;
            }
            prevX = x;
            prevY = y;
        }
    }
    runs.starts.push_back(runs.xy.size() / 2);
}

// The track line or the section through the kept points [first, last).
void strokePolyline(cairo_t* cr, const Projected& pts, size_t first, size_t last, const Viewport& port, double minStep,
                    const double colour[3], double width, int chunk, const TrackLineScanner* scanner)
{
    TrackPolylines runs;
    lineRuns(pts, first, last, port, minStep, runs);
    strokeTrackLines(cr, runs, colour, width, chunk, scanner);
}

void drawHeightLines(cairo_t* cr, const Projected& pts, const Viewport& port, double minStep)
{
    const double minSquared = minStep * minStep;
    cairo_set_source_rgba(cr, 0.30, 0.34, 0.38, 0.42);
    cairo_set_line_width(cr, 1.0);
    cairo_new_path(cr);
    double lastX = NAN, lastY = NAN, lastGX = NAN, lastGY = NAN;
    int segments = 0;
    for (size_t k = 0; k < pts.index.size(); ++k) {
        const double x = pts.line[2 * k], y = pts.line[2 * k + 1];
        const double gx = pts.ground[2 * k], gy = pts.ground[2 * k + 1];
        if (!finite(x, y) || !finite(gx, gy) || port.outside(x, y, gx, gy))
            continue;
        if (squared(x - lastX, y - lastY) < minSquared && squared(gx - lastGX, gy - lastGY) < minSquared)
            continue;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, gx, gy);
        lastX = x, lastY = y, lastGX = gx, lastGY = gy;
        if (++segments >= kChunkSegments) {
            cairo_stroke(cr);
            segments = 0;
        }
    }
    cairo_stroke(cr);
}

const DotStyle kWaypointDot{3.5, {0.10, 0.32, 0.60}, {0.95, 0.98, 1.00}};
const DotStyle kSectionDot{4.0, {0.82, 0.12, 0.10}, {1.00, 0.92, 0.90}};

// Where the dots of a frame come from: stamps, or null for drawing each directly.
struct DotSources
{
    DotStamps* waypoint;
    DotStamps* section;
};

// One filled and outlined circle per kept point of [first, last), each
// finished before the next; a dot on top of the last drawn one is dropped.
void drawDots(cairo_t* cr, const Projected& pts, size_t first, size_t last, const Viewport& port, double minStep,
              const DotStyle& style, DotStamps* stamps)
{
    const double minSquared = minStep * minStep;
    double lastX = NAN, lastY = NAN;
    for (size_t k = first; k < last; ++k) {
        const double x = pts.line[2 * k], y = pts.line[2 * k + 1];
        if (port.outside(x, y) || squared(x - lastX, y - lastY) < minSquared)
            continue;
        lastX = x;
        lastY = y;
        if (stamps)
            stamps->draw(cr, x, y);
        else
            drawDot(cr, style, x, y);
    }
}

// The picture with the middle of its bottom edge on (x, y).
void drawFlag(cairo_t* cr, cairo_surface_t* flag, double x, double y)
{
    if (!flag || cairo_surface_status(flag) != CAIRO_STATUS_SUCCESS)
        return;
    const int w = cairo_image_surface_get_width(flag);
    const int h = cairo_image_surface_get_height(flag);
    cairo_set_source_surface(cr, flag, x - w / 2.0, y - h);
    cairo_paint(cr);
}

void drawFlagAt(cairo_t* cr, cairo_surface_t* flag, const Coords& coords, const ViewProjection& proj, int i,
                bool showHeight)
{
    double x, y;
    projectPoint(coords, proj, i, showHeight, x, y);
    drawFlag(cr, flag, x, y);
}

void drawCursor(cairo_t* cr, const TrackScene& scene, const ViewProjection& proj, const Coords& coords)
{
    const int count = scene.track->getWayPointCount();
    double x, y;
    if (scene.freeCursorMode) {
        proj.projectGround(scene.freeCursorLatitude, scene.freeCursorLongitude, x, y);
        cairo_set_source_rgb(cr, 0.92, 0.32, 0.10);
        cairo_set_line_width(cr, 2.5);
        cairo_new_path(cr);
        cairo_move_to(cr, x - 9, y);
        cairo_line_to(cr, x + 9, y);
        cairo_move_to(cr, x, y - 9);
        cairo_line_to(cr, x, y + 9);
        cairo_stroke(cr);
        cairo_arc(cr, x, y, 5, 0, kTwoPi);
        cairo_stroke(cr);
    } else if (scene.cursor >= 0 && scene.cursor < count) {
        projectPoint(coords, proj, scene.cursor, scene.showHeight, x, y);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, 7, 0, kTwoPi);
        cairo_set_source_rgb(cr, 1.00, 0.72, 0.05);
        cairo_set_line_width(cr, 3.0);
        cairo_stroke(cr);
    }
}

// [SECTION] scene

bool hasPoints(const TrackScene& scene)
{
    return scene.track && scene.track->getWayPointCount() > 0;
}

ViewProjection projectionFor(const TrackScene& scene)
{
    return ViewProjection(scene.view, scene.box, *scene.track);
}

// Steps up to the A-B section: everything the cursor is drawn over; the
// grid copied from `grid`, or drawn without one, the lines through `lines`
// where it can draw.
void drawBaseLayer(cairo_t* cr, const TrackScene& scene, const Coords& coords, const Projected& pts,
                   const DrawPrecision& precision, const DotSources& dots, const TrackLineScanner* lines,
                   CanvasGrid* grid)
{
    const ViewState& view = scene.view;
    if (grid)
        grid->paint(cr, view.mWidth, view.mHeight);
    else
        drawCanvasGrid(cr, view.mWidth, view.mHeight);
    if (!hasPoints(scene))
        return;
    const ViewProjection proj = projectionFor(scene);
    if (scene.background)
        scene.background->draw(cr, view, proj);
    const Viewport port = viewportFor(view, precision);
    const int count = scene.track->getWayPointCount();
    if (scene.showHeight)
        drawHeightLines(cr, pts, port, precision.minStep);

    const double trackColour[3] = {0.08, 0.38, 0.70};
    strokePolyline(cr, pts, 0, pts.index.size(), port, precision.minStep, trackColour, 2.5, kChunkSegments,
                   lines);

    const int a = scene.markA, b = scene.markB;
    if (scene.showDirect && a >= 0 && b >= 0 && a < count && b < count) {
        double ax, ay, bx, by;
        projectPoint(coords, proj, a, scene.showHeight, ax, ay);
        projectPoint(coords, proj, b, scene.showHeight, bx, by);
        cairo_new_path(cr);
        cairo_move_to(cr, ax, ay);
        cairo_line_to(cr, bx, by);
        cairo_set_source_rgb(cr, 0.75, 0.25, 0.12);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    drawFlagAt(cr, scene.flagStart, coords, proj, 0, scene.showHeight);
    drawFlagAt(cr, scene.flagFinish, coords, proj, count - 1, scene.showHeight);
    if (scene.showWaypoints)
        drawDots(cr, pts, 0, pts.index.size(), port, precision.minStep, kWaypointDot, dots.waypoint);
    if (a >= 0 && b >= 0) {
        size_t first, last;
        keptRange(pts, std::min(a, b), std::max(a, b), first, last);
        const double sectionColour[3] = {0.82, 0.12, 0.10};
        strokePolyline(cr, pts, first, last, port, precision.minStep, sectionColour, 4.0,
                       precision.cull ? kChunkSegments : INT_MAX, lines);
        drawDots(cr, pts, first, last, port, precision.minStep, kSectionDot, dots.section);
    }
    // Named way points and their names lie over everything of the track.
    if (scene.showWaypoints && scene.wayPoints)
        drawWayPoints(cr, *scene.wayPoints, projectWayPoints(*scene.wayPoints, proj, scene.showHeight), view.mWidth,
                      view.mHeight);
}

// The cursor and the marker flags, drawn last.
void drawOverlay(cairo_t* cr, const TrackScene& scene, const Coords& coords)
{
    if (!hasPoints(scene))
        return;
    const ViewProjection proj = projectionFor(scene);
    // The canvas context keeps the track line's joins between frames; the
    // cursor's arcs are drawn with them.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    drawCursor(cr, scene, proj, coords);
    const int count = scene.track->getWayPointCount();
    if (scene.markA >= 0 && scene.markA < count)
        drawFlagAt(cr, scene.flagA, coords, proj, scene.markA, scene.showHeight);
    if (scene.markB >= 0 && scene.markB < count)
        drawFlagAt(cr, scene.flagB, coords, proj, scene.markB, scene.showHeight);
}

void projectScene(const TrackScene& scene, const Coords& coords, const DrawPrecision& precision, Projected& out)
{
    const ViewProjection proj = projectionFor(scene);
    if (precision.cull)
        projectVisible(coords, proj, scene.showHeight, precision.minStep, viewportFor(scene.view, precision), out);
    else
        projectEvery(coords, proj, scene.showHeight, out);
}

bool sameBox(const GeoBox& a, const GeoBox& b)
{
    return a.minLat == b.minLat && a.maxLat == b.maxLat && a.minLon == b.minLon && a.maxLon == b.maxLon;
}

// Whether two scenes give the same picture below the cursor.
bool sameBase(const TrackScene& a, const TrackScene& b)
{
    return a.key == b.key && hasPoints(a) == hasPoints(b) && sameBox(a.box, b.box) && a.view == b.view &&
           a.showHeight == b.showHeight && a.showDirect == b.showDirect && a.showWaypoints == b.showWaypoints &&
           a.wayPoints == b.wayPoints && a.markA == b.markA && a.markB == b.markB && a.flagStart == b.flagStart &&
           a.flagFinish == b.flagFinish && a.background == b.background && a.backgroundRevision == b.backgroundRevision;
}

bool sameOverlay(const TrackScene& a, const TrackScene& b)
{
    return a.cursor == b.cursor && a.freeCursorMode == b.freeCursorMode &&
           a.freeCursorLatitude == b.freeCursorLatitude && a.freeCursorLongitude == b.freeCursorLongitude &&
           a.flagA == b.flagA && a.flagB == b.flagB;
}

} // namespace

void drawTrackScene(cairo_t* cr, const TrackScene& scene, const DrawPrecision& precision,
                    const TrackLineScanner* lines)
{
    Coords coords;
    Projected pts;
    if (hasPoints(scene)) {
        readTrackCoords(*scene.track, coords);
        projectScene(scene, coords, precision, pts);
    }
    DotStamps waypoint(kWaypointDot), section(kSectionDot);
    const DotSources dots = precision.stampDots ? DotSources{&waypoint, &section} : DotSources{nullptr, nullptr};
    drawBaseLayer(cr, scene, coords, pts, precision, dots, lines, nullptr);
    drawOverlay(cr, scene, coords);
}

// [SECTION] cache

TrackCanvas::TrackCanvas(const TrackLineScanner* lines) : mLines(lines) {}

TrackCanvas::~TrackCanvas()
{
    if (mBase)
        cairo_surface_destroy(mBase);
}

void TrackCanvas::forget()
{
    mCoordsValid = false;
    mCoords = Coords();
    mLastValid = false;
}

bool TrackCanvas::draw(cairo_t* cr, const TrackScene& scene)
{
    mLastDraw = DrawCounts();
    const bool baseSame = mLastValid && sameBase(mLast, scene);
    if (baseSame && sameOverlay(mLast, scene))
        return false;
    if (hasPoints(scene) && (!mCoordsValid || mCoordsKey != scene.key)) {
        readTrackCoords(*scene.track, mCoords);
        mCoordsValid = true;
        mCoordsKey = scene.key;
    }
    const int w = scene.view.mWidth, h = scene.view.mHeight;
    if (!mBase || cairo_image_surface_get_width(mBase) != w || cairo_image_surface_get_height(mBase) != h) {
        if (mBase)
            cairo_surface_destroy(mBase);
        mBase = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    }
    if (!baseSame) {
        Projected pts;
        if (hasPoints(scene))
            projectScene(scene, mCoords, kFastDrawing, pts);
        if (!mWaypointStamps) {
            mWaypointStamps = std::make_unique<DotStamps>(kWaypointDot);
            mSectionStamps = std::make_unique<DotStamps>(kSectionDot);
        }
        mLastDraw = DrawCounts{true, pts.index.size()};
        cairo_t* base = cairo_create(mBase);
        drawBaseLayer(base, scene, mCoords, pts, kFastDrawing, DotSources{mWaypointStamps.get(), mSectionStamps.get()},
                      mLines, &mGrid);
        cairo_destroy(base);
    }
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, mBase, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    drawOverlay(cr, scene, mCoords);
    mLast = scene;
    mLastValid = true;
    return true;
}
