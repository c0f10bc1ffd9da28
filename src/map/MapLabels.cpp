/*
 * Chooses which way names fit on a map picture and draws them. placeMapLabels turns the ways into
 * candidates with a canvas position, sorts them by priority, drops the far ones, and measures and
 * boxes the rest. Each box then goes to a CollisionGrid, which accepts it only where no earlier
 * box lies, so the order of the candidates decides who wins. drawMapLabels runs this with the
 * label font set on its context and paints the result; the font has to be set before measuring, or
 * the boxes would not match the letters.
 */
#include "MapLabels.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kGridCellSize = 64;
// Counted from the anchor, because the name's size is not known when this cull runs.
constexpr double kEarlyCullMargin = 256;
constexpr double kFontSize = 11;

// A name before it is measured. `text` points into the way it came from, so the ways must stay
// unchanged while the list is in use.
struct Label
{
    const std::string* text;
    double latitude, longitude; // the anchor
    double x, y;                // and where it lands
    // The smaller number is placed first.
    int priority;
};

// The demand for two points also protects anchorOf, which indexes the middle point and divides by
// the number of corners.
bool isLabelled(const OsmWay& way, double zoom)
{
    if (way.name.empty() || way.points.size() < 2 || minimumOsmLabelZoom(way.feature) > zoom)
        return false;
    switch (way.feature) {
    case OsmFeature::Building:
    case OsmFeature::ServiceRoad:
    case OsmFeature::Path:
    case OsmFeature::Boundary: return false;
    default: return true;
    }
}

// Areas: the mean of their corners, the closing point counted once; lines:
// the middle point (the later of two for an even count).
OsmPoint anchorOf(const OsmWay& way)
{
    const std::vector<OsmPoint>& points = way.points;
    if (!way.area)
        return points[points.size() / 2];
    size_t count = points.size();
    // A closed square has five points with the first repeated. Corners at 0, 0, 2, 2 average to 1;
    // counting the repeated 0 would pull the mean to 0.8, towards the starting corner.
    if (count > 1 && points.front().latitude == points.back().latitude &&
        points.front().longitude == points.back().longitude)
        --count;
    OsmPoint mean;
    for (size_t i = 0; i < count; ++i) {
        mean.latitude += points[i].latitude;
        mean.longitude += points[i].longitude;
    }
    mean.latitude /= double(count);
    mean.longitude /= double(count);
    return mean;
}

std::vector<Label> collectCandidates(const std::vector<OsmWay>& ways, const MapView& view)
{
    std::vector<Label> labels;
    for (const OsmWay& way : ways) {
        if (!isLabelled(way, view.zoom))
            continue;
        const OsmPoint anchor = anchorOf(way);
        Label label{&way.name, anchor.latitude, anchor.longitude, 0, 0, osmLabelPriority(way.feature)};
        view.toCanvas(anchor.latitude, anchor.longitude, label.x, label.y);
        // A NaN position would pass the later range tests, as its comparisons are all false, and
        // then reach the grid's conversion to int, which is undefined for it.
        if (std::isfinite(label.x) && std::isfinite(label.y))
            labels.push_back(label);
    }
    // Stable, so ways of equal priority keep their order in `ways` and the same input gives the
    // same winners.
    std::stable_sort(labels.begin(), labels.end(),
                     [](const Label& a, const Label& b) { return a.priority < b.priority; });
    return labels;
}

// Runs before the text is measured, so that work is spent only on names near the region.
void cullFarOutside(std::vector<Label>& labels, const MapRegion& region)
{
    labels.erase(std::remove_if(labels.begin(), labels.end(),
                                [&](const Label& l) {
                                    return l.x < region.left - kEarlyCullMargin ||
                                           l.x > region.right + kEarlyCullMargin ||
                                           l.y < region.top - kEarlyCullMargin ||
                                           l.y > region.bottom + kEarlyCullMargin;
                                }),
                 labels.end());
}

// The comparisons are strict: a box ending at x = 100 and one starting there do not overlap, and
// both can stay.
bool overlaps(const MapLabelBox& a, const MapLabelBox& b)
{
    return a.right > b.left && b.right > a.left && a.bottom > b.top && b.bottom > a.top;
}

// The placed boxes and the 64-pixel cells over the region listing them.
class CollisionGrid
{
public:
    // At least one column and row, so the upper bound in clampedCell is never below zero. A region
    // 1000 wide gets ceil(15.6) = 16 columns.
    explicit CollisionGrid(const MapRegion& region)
        : mRegion(region), mColumns(std::max(1, int(std::ceil((region.right - region.left) / kGridCellSize)))),
          mRows(std::max(1, int(std::ceil((region.bottom - region.top) / kGridCellSize)))),
          mCells(size_t(mColumns) * size_t(mRows))
    {
    }

    // Registers the box and returns true unless it overlaps a placed one.
    bool place(const MapLabelBox& box)
    {
        // With the region's left at 0, a box from 50 to 130 covers columns 0 to 2. Overlapping
        // boxes share at least one cell, so looking at the covered cells finds every conflict.
        const int firstColumn = column(box.left), lastColumn = column(box.right);
        const int firstRow = row(box.top), lastRow = row(box.bottom);
        for (int r = firstRow; r <= lastRow; ++r)
            for (int c = firstColumn; c <= lastColumn; ++c)
                for (size_t index : cell(c, r))
                    if (overlaps(mOccupied[index], box))
                        return false;
        // Registered only after all cells have passed, so a refused box leaves nothing behind. The
        // cells hold indices, which stay valid when mOccupied reallocates.
        mOccupied.push_back(box);
        for (int r = firstRow; r <= lastRow; ++r)
            for (int c = firstColumn; c <= lastColumn; ++c)
                cell(c, r).push_back(mOccupied.size() - 1);
        return true;
    }

    const std::vector<MapLabelBox>& occupied() const { return mOccupied; }

private:
    int column(double x) const { return clampedCell((x - mRegion.left) / kGridCellSize, mColumns); }
    int row(double y) const { return clampedCell((y - mRegion.top) / kGridCellSize, mRows); }
    static int clampedCell(double position, int count)
    {
        // A box hanging over the region's edge is listed in the edge cells. Clamping before the
        // conversion also keeps a huge position from overflowing the int.
        return int(std::clamp(std::floor(position), 0.0, double(count - 1)));
    }
    std::vector<size_t>& cell(int c, int r) { return mCells[size_t(mColumns) * r + c]; }

    MapRegion mRegion;
    int mColumns, mRows;
    std::vector<std::vector<size_t>> mCells;
    std::vector<MapLabelBox> mOccupied;
};

// A box partly inside, or just touching the edge, is not outside.
bool outside(const MapLabelBox& box, const MapRegion& region)
{
    return box.right < region.left || box.left > region.right || box.bottom < region.top || box.top > region.bottom;
}

} // namespace

double mapLabelScale(double zoom)
{
    // Zoom 1 gives 1; the limits are reached at zooms of about 0.35 and 6.2, so the font stays
    // between 9.9 and 13.2.
    return std::clamp(std::pow(zoom, 0.1), 0.9, 1.2);
}

void setMapLabelFont(cairo_t* cr, double labelScale)
{
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, kFontSize * labelScale);
}

double mapLabelPixel(double origin)
{
    // Moves the text by at most half a pixel. With the halo's reach of up to 1.8, that stays
    // within the box's padding of 4.
    return std::round(origin);
}

void drawMapLabel(cairo_t* cr, const char* text, double textX, double textY, double labelScale)
{
    cairo_save(cr);
    // cairo_save does not cover the path, so a path left by the caller would otherwise be stroked
    // and filled too.
    cairo_new_path(cr);
    cairo_move_to(cr, mapLabelPixel(textX), mapLabelPixel(textY));
    cairo_text_path(cr, text);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.88);
    cairo_set_line_width(cr, 3 * labelScale);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The halo's stroke around every curve of the letters costs more than
    // all the rest of a name; its soft white edge looks the same in coarser
    // shades at half the cost. The letters keep their fine edges.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
    // Keeps the path for the fill, which then covers the inner half of the stroke and leaves only
    // the outer half as halo.
    cairo_stroke_preserve(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_source_rgba(cr, 0.16, 0.18, 0.20, 0.92);
    cairo_fill(cr);
    cairo_restore(cr);
}

std::vector<MapPlacedLabel> placeMapLabels(cairo_t* cr, const std::vector<OsmWay>& ways, const MapView& view)
{
    return placeMapLabels([cr](const std::string& text, cairo_text_extents_t& ink) {
        cairo_text_extents(cr, text.c_str(), &ink);
    }, ways, view);
}

std::vector<MapPlacedLabel> placeMapLabels(const MapLabelMeasure& measure, const std::vector<OsmWay>& ways,
                                           const MapView& view)
{
    const MapRegion region = mapCacheRegion(view);
    std::vector<Label> labels = collectCandidates(ways, view);
    cullFarOutside(labels, region);
    CollisionGrid grid(region);
    std::vector<MapPlacedLabel> placed;
    for (const Label& label : labels) {
        cairo_text_extents_t ink;
        measure(*label.text, ink);
        // Centres the ink, not the text origin, on the anchor. For x = 100, width 40 and bearing 1
        // the origin is 79, the ink runs from 80 to 120 and the box from 76 to 124.
        const double textX = label.x - ink.width / 2 - ink.x_bearing;
        const double textY = label.y - ink.height / 2 - ink.y_bearing;
        const MapLabelBox box{textX + ink.x_bearing - kMapLabelPadding, textY + ink.y_bearing - kMapLabelPadding,
                              textX + ink.x_bearing + ink.width + kMapLabelPadding,
                              textY + ink.y_bearing + ink.height + kMapLabelPadding};
        // The region test comes first because place() registers the box: a name out of view must
        // not take room from a later one.
        if (outside(box, region) || !grid.place(box))
            continue;
        placed.push_back({label.text, label.latitude, label.longitude, label.x, label.y, textX, textY, box});
    }
    return placed;
}

std::vector<MapLabelBox> drawMapLabels(cairo_t* cr, const std::vector<OsmWay>& ways, const MapView& view)
{
    cairo_save(cr);
    const double labelScale = mapLabelScale(view.zoom);
    // Set inside the save, so the caller gets its own font back.
    setMapLabelFont(cr, labelScale);
    std::vector<MapLabelBox> boxes;
    for (const MapPlacedLabel& label : placeMapLabels(cr, ways, view)) {
        drawMapLabel(cr, label.text->c_str(), label.textX, label.textY, labelScale);
        boxes.push_back(label.box);
    }
    cairo_restore(cr);
    return boxes;
}
