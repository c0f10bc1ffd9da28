#include "WayPointLayer.h"

#include "DotStamps.h"
#include "Gpx.h"
#include "Track.h"
#include "ViewProjection.h"
#include "WayPoint.h"

#include "cvUtf8.h"

#include <algorithm>
#include <cmath>

namespace {

const double kMarkerRadius = 4.5;
const DotStyle kMarkerStyle{kMarkerRadius, {0.55, 0.12, 0.58}, {1.0, 1.0, 1.0}};
const double kPadding = 3.0;
const double kGap = 4.0; // between the marker's edge and its name
const double kGridCell = 64.0;
const double kFontSize = 11.0;

struct Box
{
    double left, top, right, bottom;
    // Strict: boxes that only touch do not overlap.
    bool overlaps(const Box& o) const { return o.right > left && right > o.left && o.bottom > top && bottom > o.top; }
};

// Boxes kept in the cells of a grid over the canvas, so a new box is only
// compared with the boxes of the cells it touches.
class BoxGrid
{
public:
    BoxGrid(int width, int height)
        : mColumns(std::max(1, static_cast<int>(std::ceil(width / kGridCell)))),
          mRows(std::max(1, static_cast<int>(std::ceil(height / kGridCell)))),
          mCells(static_cast<size_t>(mColumns) * mRows)
    {
    }
    bool free(const Box& box) const
    {
        const Cells c = cellsOf(box);
        for (int r = c.firstRow; r <= c.lastRow; ++r)
            for (int col = c.firstColumn; col <= c.lastColumn; ++col)
                for (int i : mCells[static_cast<size_t>(r) * mColumns + col])
                    if (mBoxes[i].overlaps(box))
                        return false;
        return true;
    }
    void add(const Box& box)
    {
        const int index = static_cast<int>(mBoxes.size());
        mBoxes.push_back(box);
        const Cells c = cellsOf(box);
        for (int r = c.firstRow; r <= c.lastRow; ++r)
            for (int col = c.firstColumn; col <= c.lastColumn; ++col)
                mCells[static_cast<size_t>(r) * mColumns + col].push_back(index);
    }

private:
    struct Cells
    {
        int firstColumn, lastColumn, firstRow, lastRow;
    };
    Cells cellsOf(const Box& box) const
    {
        return Cells{column(box.left), column(box.right), row(box.top), row(box.bottom)};
    }
    int column(double x) const { return cell(x, mColumns); }
    int row(double y) const { return cell(y, mRows); }
    static int cell(double v, int count)
    {
        return static_cast<int>(std::clamp(std::floor(v / kGridCell), 0.0, static_cast<double>(count - 1)));
    }

    int mColumns, mRows;
    std::vector<std::vector<int>> mCells;
    std::vector<Box> mBoxes;
};

bool onCanvas(double x, double y, int width, int height)
{
    return std::isfinite(x) && std::isfinite(y) && x >= 0 && y >= 0 && x < width && y < height;
}

Box markerBox(double x, double y)
{
    return Box{x - kMarkerRadius, y - kMarkerRadius, x + kMarkerRadius, y + kMarkerRadius};
}

// Where a name may go: the top-left corner of its ink, and whether it lies
// above or below the marker (and so may slide sideways) rather than beside it
// (sliding up or down).
struct Spot
{
    double left, top;
    bool sideways;
    Box box(const TextBox& t) const
    {
        return Box{left - kPadding, top - kPadding, left + t.width + kPadding, top + t.height + kPadding};
    }
};

bool inside(const Box& box, int width, int height)
{
    return box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height;
}

// The box slid along its side of the marker until it lies inside the canvas,
// as far as its size allows.
Box keptInside(Box box, bool sideways, int width, int height)
{
    const auto slide = [](double& low, double& high, int limit) {
        const double by = low < 0 ? -low : high > limit ? limit - high : 0.0;
        if (high - low <= limit) {
            low += by;
            high += by;
        }
    };
    if (sideways)
        slide(box.left, box.right, width);
    else
        slide(box.top, box.bottom, height);
    return box;
}

} // namespace

bool isWayPointEntry(const Track& track)
{
    return track.getWayPointCount() == 1 && track.getTrackName() == "WP: " + track.getWayPoint(0)->getName();
}

std::vector<const WayPoint*> namedWayPoints(const Gpx& gpx)
{
    std::vector<const WayPoint*> points;
    for (int i = 0; i < gpx.getTrackCount(); ++i) {
        const Track* track = gpx.getTrack(i);
        if (isWayPointEntry(*track) && !track->getWayPoint(0)->getName().empty())
            points.push_back(track->getWayPoint(0));
    }
    return points;
}

std::vector<double> projectWayPoints(const std::vector<const WayPoint*>& points, const ViewProjection& projection,
                                     bool showHeight)
{
    std::vector<double> xy(points.size() * 2);
    for (size_t i = 0; i < points.size(); ++i) {
        const WayPoint* p = points[i];
        projection.project(p->getLatitude(), p->getLongitude(),
                           projection.drawnElevation(p->getElevation(), showHeight), xy[2 * i], xy[2 * i + 1], true);
    }
    return xy;
}

std::vector<PlacedName> placeWayPointNames(const std::vector<double>& xy, const std::vector<std::string>& names,
                                           const TextBoxMeasure& measure, int width, int height)
{
    BoxGrid grid(width, height);
    const size_t count = std::min(xy.size() / 2, names.size());
    for (size_t i = 0; i < count; ++i)
        if (onCanvas(xy[2 * i], xy[2 * i + 1], width, height))
            grid.add(markerBox(xy[2 * i], xy[2 * i + 1]));
    std::vector<PlacedName> placed;
    for (size_t i = 0; i < count; ++i) {
        const double x = xy[2 * i], y = xy[2 * i + 1];
        if (!onCanvas(x, y, width, height) || names[i].empty())
            continue;
        const TextBox t = measure(names[i]);
        const double reach = kMarkerRadius + kGap;
        // Ink top-left corners: right of, left of, above and below the marker.
        const Spot spots[4] = {{x + reach, y - t.height / 2, false},
                               {x - reach - t.width, y - t.height / 2, false},
                               {x - t.width / 2, y - reach - t.height, true},
                               {x - t.width / 2, y + reach, true}};
        // A name the canvas would cut goes to the next spot that keeps it
        // whole; only a name that no spot keeps whole (one as long as the
        // view) takes the first free spot as it is.
        std::vector<Box> boxes;
        for (const Spot& spot : spots) {
            const Box box = keptInside(spot.box(t), spot.sideways, width, height);
            if (inside(box, width, height))
                boxes.push_back(box);
        }
        if (boxes.empty())
            for (const Spot& spot : spots)
                boxes.push_back(spot.box(t));
        for (const Box& box : boxes)
            if (grid.free(box)) {
                grid.add(box);
                placed.push_back(PlacedName{static_cast<int>(i), box.left + kPadding - t.bearingX,
                                            box.top + kPadding - t.bearingY, box.left, box.top, box.right,
                                            box.bottom});
                break;
            }
    }
    return placed;
}

void drawWayPoints(cairo_t* cr, const std::vector<const WayPoint*>& points, const std::vector<double>& xy, int width,
                   int height)
{
    if (points.empty())
        return;
    cairo_save(cr);
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, kFontSize);
    std::vector<std::string> names;
    names.reserve(points.size());
    for (const WayPoint* p : points)
        names.push_back(cvOneLineText(p->getName()));
    const TextBoxMeasure measure = [cr](const std::string& text) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, text.c_str(), &e);
        return TextBox{e.width, e.height, e.x_bearing, e.y_bearing};
    };
    const std::vector<PlacedName> placed = placeWayPointNames(xy, names, measure, width, height);
    // One stamp copied per marker: thousands of way points cost little.
    static DotStamps markers(kMarkerStyle);
    for (size_t i = 0; i < points.size(); ++i)
        if (onCanvas(xy[2 * i], xy[2 * i + 1], width, height))
            markers.draw(cr, xy[2 * i], xy[2 * i + 1]);
    // A light plate under each name keeps it readable over the map; cheaper
    // than a halo stroked around the glyphs' outlines.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    for (const PlacedName& name : placed)
        cairo_rectangle(cr, name.left + 1, name.top + 1, name.right - name.left - 2, name.bottom - name.top - 2);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.36, 0.06, 0.40);
    for (const PlacedName& name : placed) {
        cairo_move_to(cr, name.textX, name.textY);
        cairo_show_text(cr, names[name.point].c_str());
    }
    cairo_restore(cr);
}

int wayPointNear(const std::vector<double>& xy, double x, double y, double radius)
{
    int best = -1;
    double bestSquare = radius * radius;
    for (size_t i = 0; i + 1 < xy.size(); i += 2) {
        const double dx = xy[i] - x, dy = xy[i + 1] - y;
        const double square = dx * dx + dy * dy;
        if (square <= bestSquare) {
            bestSquare = square;
            best = static_cast<int>(i / 2);
        }
    }
    return best;
}
