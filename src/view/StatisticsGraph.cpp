/*
 * Turns a track into height and speed profiles and paints them in two layers. buildStatisticSeries
 * stores one value per point, and statisticPathIndices picks the points worth a line at a given
 * width. drawStatisticSeries paints the ground, the curves and the notes on missing data;
 * drawStatisticLabels adds the A-B band, the cursor and the texts on top. StatisticGraphCache
 * keeps the first layer as an image, so a moved cursor or marker costs only the second. It does
 * not compare the series, so forget must be called when that changes.
 */
#include "StatisticsGraph.h"

#include "Track.h"
#include "TrackFigures.h"
#include "WayPoint.h"

#include <algorithm>
#include <cmath>

namespace {

const int kMargin = 12;

// The value range that Plot::y spreads over the plot's height.
struct Scale
{
    double min = 0.0;
    double span = 1.0;
};

Scale scaleOf(double min, double max)
{
    // The span is at least 1, so a flat profile from 500 to 500 does not divide by zero; it runs
    // along the bottom margin.
    return Scale{min, std::max(1.0, max - min)};
}

// Maps point indices and values to pixels inside the margins; n is the number of points in the
// series.
struct Plot
{
    int w = 0;
    int h = 0;
    int n = 0;
    // Points are spaced by index, not by distance or time. With w = 324 and n = 4 they stand at
    // 12, 112, 212 and 312; a single point stands at the left margin.
    double x(int i) const { return kMargin + (w - 2.0 * kMargin) * i / std::max(1, n - 1); }
    // Larger values lie higher, so smaller in y. With h = 124 and a range from 400 to 500, 400
    // lands at 112, 450 at 62 and 500 at 12.
    double y(double v, const Scale& s) const { return (h - kMargin) - (v - s.min) * (h - 2.0 * kMargin) / s.span; }
};

// Expects the mode of a single series: the combined mode would read as speed here, and likewise in
// scaleFor and present. Callers split it first with seriesOf or the primary mode.
const std::vector<double>& valuesOf(const StatisticSeries& series, int mode)
{
    return mode == kStatisticHeight ? series.height : series.speed;
}

Scale scaleFor(const StatisticSeries& series, int mode)
{
    return mode == kStatisticHeight ? scaleOf(series.heightMin, series.heightMax)
                                    : scaleOf(series.speedMin, series.speedMax);
}

// Joins the listed points with straight lines. Points without a value are not in the list, so a
// gap is bridged by the line between its neighbours.
void strokeSeries(cairo_t* cr, const Plot& plot, const std::vector<double>& values, const std::vector<int>& indices,
                  const Scale& scale, bool fromCorner)
{
    // A path through every point of a dense profile turns in tiny steps; the
    // reduced path turns at once, and a mitred corner would spike out of it.
    const bool reduced = indices.size() < values.size();
    cairo_set_line_join(cr, reduced ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
    // Starts at the lower left corner of the plot, from where the line rises to the first present
    // point.
    if (fromCorner)
        cairo_move_to(cr, kMargin, plot.h - kMargin);
    for (size_t k = 0; k < indices.size(); ++k) {
        const int i = indices[k];
        const double x = plot.x(i);
        const double y = plot.y(values[i], scale);
        if (k == 0 && !fromCorner)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Measures with the font now set in cr, so the face and size must be selected before.
double textWidth(cairo_t* cr, const std::string& text)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.width;
}

double clampLabel(double v, double lo, double hi)
{
    // When the text is too wide for the plot, hi falls below lo and lo wins: limits of 4 and -20
    // give 4, so the start of the text stays visible.
    return std::min(std::max(v, lo), std::max(lo, hi));
}

// Keeps the text and its pale backing inside the plot. drawLabels repeats these limits and
// paddings to foresee an overlap, so a change here has to be made there too.
void drawLabel(cairo_t* cr, const Plot& plot, const std::string& text, double x, double baseline)
{
    const double w = textWidth(cr, text);
    x = clampLabel(x, 4, plot.w - w - 10);
    baseline = clampLabel(baseline, 13, plot.h - 5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.88);
    cairo_rectangle(cr, x - 3, baseline - 12, w + 6, 16);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.12, 0.13, 0.14);
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, text.c_str());
}

// A translucent band over the plot between the two markers, edged in the
// colours of their flags, so the profile shows what the A-B figures describe.
void drawStretch(cairo_t* cr, const Plot& plot, const StatisticStretch& stretch)
{
    const int a = stretch.markA, b = stretch.markB;
    // An unset marker, one beyond the series or two on the same point leave no stretch to shade.
    if (a < 0 || b < 0 || a >= plot.n || b >= plot.n || a == b)
        return;
    const double xA = plot.x(a), xB = plot.x(b);
    cairo_save(cr);
    cairo_set_source_rgba(cr, 0.82, 0.12, 0.10, 0.12);
    // The markers may come in either order; the edge colours below stay with A and B.
    cairo_rectangle(cr, std::min(xA, xB), 0, std::fabs(xB - xA), plot.h);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgb(cr, 0.82, 0.12, 0.10);
    // A line of width 1 centred on a half pixel fills exactly one column: 112.4 becomes 112.5 and
    // covers pixel 112.
    cairo_move_to(cr, std::round(xA) + 0.5, 0);
    cairo_line_to(cr, std::round(xA) + 0.5, plot.h);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.85, 0.45, 0.05);
    cairo_move_to(cr, std::round(xB) + 0.5, 0);
    cairo_line_to(cr, std::round(xB) + 0.5, plot.h);
    cairo_stroke(cr);
    cairo_restore(cr);
}

bool present(const StatisticSeries& series, int mode)
{
    return mode == kStatisticHeight ? series.hasHeights : series.hasSpeeds;
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    // The separator goes in only once there is text before it, so a single part stays as it is.
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " / ") + part;
    return text;
}

// The series a mode shows: the primary one, then in mode 2 the speeds.
std::vector<int> seriesOf(int mode)
{
    if (mode == kStatisticHeightAndSpeed)
        return {kStatisticHeight, kStatisticSpeed};
    return {mode == kStatisticHeight ? kStatisticHeight : kStatisticSpeed};
}

// Where a series has no data at all, its "No heights" or "No times" stands
// in the middle of the plot instead.
void drawMissing(cairo_t* cr, const Plot& plot, const StatisticSeries& series, int mode, const StatisticTexts& texts)
{
    // In the combined mode both notes can apply; they then share one line, parted by a slash.
    std::vector<std::string> missing;
    for (int shown : seriesOf(mode))
        if (!present(series, shown))
            missing.push_back(shown == kStatisticHeight ? texts.noHeights : texts.noTimes);
    if (missing.empty())
        return;
    const std::string text = joined(missing);
    cairo_save(cr);
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 13);
    cairo_set_source_rgb(cr, 0.45, 0.47, 0.50);
    // Centred, but not left of 4 when the text is wider than the plot.
    cairo_move_to(cr, std::max(4.0, (plot.w - textWidth(cr, text)) / 2), plot.h / 2.0 + 5);
    cairo_show_text(cr, text.c_str());
    cairo_restore(cr);
}

// Draws the cursor line, the maximum label and the cursor's values. `mode` chooses which series
// appear in the texts, while `primary` names the one whose curve the cursor label follows.
void drawLabels(cairo_t* cr, const Plot& plot, const StatisticSeries& series, int mode, int primary, int cursor,
                const StatisticTexts& texts)
{
    cairo_save(cr);
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 11);
    // Only the series the file has data for take part in the texts.
    std::vector<int> shown;
    for (int s : seriesOf(mode))
        if (present(series, s))
            shown.push_back(s);
    std::vector<std::string> maxima;
    for (int s : shown)
        maxima.push_back(formatStatisticValue(s == kStatisticHeight ? series.heightMax : series.speedMax, s));
    const std::string maxText = maxima.empty() ? std::string() : texts.maxPrefix + joined(maxima);

    std::string cursorText;
    double labelX = 0, labelY = 0;
    // A cursor outside the series, such as -1, draws neither line nor label.
    if (cursor >= 0 && cursor < plot.n) {
        const double cursorX = plot.x(cursor);
        cairo_set_source_rgb(cr, 0.90, 0.55, 0.05);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, cursorX, 0);
        cairo_line_to(cr, cursorX, plot.h);
        cairo_stroke(cr);
        std::vector<std::string> values;
        for (int s : shown) {
            const double v = valuesOf(series, s)[cursor];
            values.push_back(std::isnan(v) ? std::string(kNoFigure) : formatStatisticValue(v, s));
        }
        cursorText = joined(values);
        const double value = valuesOf(series, primary)[cursor];
        // Without a primary value at the cursor the label sits at the bottom of the plot, which
        // also keeps NaN out of the coordinates.
        const double cursorY = present(series, primary) && !std::isnan(value) ? plot.y(value, scaleFor(series, primary))
                                                                               : plot.h - kMargin;
        const double w = textWidth(cr, cursorText);
        // Right of the cursor where it fits, else left. In a plot 300 wide with the cursor at 250
        // and a text of 60, 324 is too far, so the label starts at 183.
        labelX = plot.w > cursorX + w + 14 ? cursorX + 7 : cursorX - w - 7;
        labelY = cursorY - 6;
        // The right and bottom edges of the maximum's backing as drawLabel will paint it: text
        // from 7 with 3 of padding, and baseline 14 minus 12 plus 16 giving 18.
        const double maximumRight = maxText.empty() ? 0 : 7 + textWidth(cr, maxText) + 3;
        const double maximumBottom = 18;
        // The label's position after drawLabel's clamping, since that can push it into the maximum
        // even when labelX and labelY are clear of it.
        const double cursorLeft = clampLabel(labelX, 4, plot.w - w - 10) - 3;
        const double cursorTop = clampLabel(labelY, 13, plot.h - 5) - 12;
        if (maximumRight > cursorLeft && cursorTop < maximumBottom)
            labelY = 32;
    }
    if (!maxText.empty())
        drawLabel(cr, plot, maxText, 7, 14);
    if (!cursorText.empty())
        drawLabel(cr, plot, cursorText, labelX, labelY);
    cairo_restore(cr);
}

} // namespace

// The value of point i, or nothing where the track lacks the data. A speed belongs to the step
// from the point before, so the first point has none of its own and counts as 0. The index must be
// that of an existing point.
std::optional<double> statisticValueAt(const Track& track, int i, int mode)
{
    const WayPoint* p = track.getWayPoint(i);
    if (mode == kStatisticHeight)
        return p->hasElevation() ? std::optional<double>(p->getElevation()) : std::nullopt;
    if (i == 0)
        return 0.0;
    return segmentKmh(track.getWayPoint(i - 1), p);
}

std::string formatStatisticValue(double value, int mode)
{
    return mode == kStatisticHeight ? formatDecimal(value, 0, " m") : formatDecimal(value, 1, " km/h");
}

namespace {

// Fills one series from the point values; true when any value is present.
bool fillSeries(const Track& track, int mode, std::vector<double>& values, double& lo, double& hi)
{
    const int n = track.getWayPointCount();
    // NaN marks a missing value, so index i in the series stays point i of the track.
    values.assign(n, std::nan(""));
    bool any = false;
    for (int i = 0; i < n; ++i) {
        const std::optional<double> v = statisticValueAt(track, i, mode);
        if (!v)
            continue;
        values[i] = *v;
        // The first value found sets both limits, so a track between 400 and 600 m does not get 0
        // as its minimum. Without values lo and hi stay as passed in.
        lo = any ? std::min(lo, *v) : *v;
        hi = any ? std::max(hi, *v) : *v;
        any = true;
    }
    return any;
}

} // namespace

StatisticSeries buildStatisticSeries(const Track& track)
{
    StatisticSeries series;
    series.hasHeights = fillSeries(track, kStatisticHeight, series.height, series.heightMin, series.heightMax);
    // The result is not used: the first point's 0 would make it true for a track with no times.
    fillSeries(track, kStatisticSpeed, series.speed, series.speedMin, series.speedMax);
    // The first point's 0 is a start at rest; only a step with a speed is data.
    series.hasSpeeds = std::any_of(series.speed.begin() + std::min<size_t>(1, series.speed.size()),
                                   series.speed.end(), [](double v) { return !std::isnan(v); });
    return series;
}

// Picks the points to draw at a given width: every present one while they are few, else up to four
// per pixel column, so that peaks and dips survive. The indices come out ascending, which the
// left-to-right path relies on.
std::vector<int> statisticPathIndices(const std::vector<double>& values, double x0, double xSpan)
{
    const int n = static_cast<int>(values.size());
    std::vector<int> out;
    const double columns = std::max(1.0, xSpan);
    // A plot 300 wide keeps every present point up to 602; from 603 on it is reduced.
    if (n <= 2 * columns + 2) {
        out.reserve(n);
        for (int i = 0; i < n; ++i)
            if (!std::isnan(values[i]))
                out.push_back(i);
        return out;
    }
    out.reserve(static_cast<size_t>(columns) * 4 + 4);
    // The same spacing as Plot::x, so the columns match where the points are drawn.
    const double step = xSpan / std::max(1, n - 1);
    const auto columnOf = [x0, step](int i) { return static_cast<long>(std::floor(x0 + step * i)); };
    // Per pixel column [begin, end): the first, the lowest, the highest and
    // the last present point (the first of equals). The column's end is found
    // from the arithmetic and settled with the same expression that places
    // each point, so no point changes column; the scan in between only
    // compares.
    int begin = 0;
    while (begin < n) {
        const long column = columnOf(begin);
        // With x0 = 12, a span of 300 and 3001 points the step is 0.1: column 12 starts at point 0
        // and the estimate gives end 10, so it holds points 0 to 9. At least one point is taken,
        // so the loop advances.
        int end = static_cast<int>(std::min<double>(n, std::max<double>(begin + 1, std::ceil((column + 1 - x0) / step))));
        // Rounding in the division can put the estimate off to either side; this loop takes back
        // points of a later column, and the next adds those left out.
        while (end > begin + 1 && columnOf(end - 1) != column)
            --end;
        while (end < n && columnOf(end) == column)
            ++end;
        int first = -1, lo = -1, hi = -1, last = -1;
        for (int i = begin; i < end; ++i) {
            const double v = values[i];
            if (std::isnan(v))
                continue;
            if (first < 0)
                first = lo = hi = i;
            if (v < values[lo])
                lo = i;
            if (v > values[hi])
                hi = i;
            last = i;
        }
        // Moved on before the check below, since a column without values would otherwise repeat
        // forever.
        begin = end;
        if (first < 0)
            continue;
        out.push_back(first);
        // The lowest and highest go out in index order, or the line would run backwards. First 40,
        // highest 42, lowest 47 and last 49 give 40, 42, 47, 49; a column of equal values gives
        // just its first and last.
        const int a = std::min(lo, hi), b = std::max(lo, hi);
        if (a != first)
            out.push_back(a);
        if (b != a && b != first)
            out.push_back(b);
        if (last != out.back())
            out.push_back(last);
    }
    return out;
}

void drawStatisticGround(cairo_t* cr, int width, int height)
{
    cairo_set_source_rgb(cr, 0.98, 0.98, 0.98);
    cairo_paint(cr);

    cairo_set_source_rgb(cr, 0.86, 0.88, 0.90);
    // A line of width 2 on a whole coordinate fills two full pixel rows: y = 20 covers rows 19 and
    // 20.
    for (int y = 20; y < height; y += 25) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, width, y);
    }
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Paints the layer that depends on neither cursor nor markers. `paths`, when given, must come from
// the same series and width; without it the reduction is done here.
void drawStatisticSeries(cairo_t* cr, int width, int height, const StatisticSeries& series, int mode,
                         const StatisticTexts& texts, const StatisticPaths* paths)
{
    if (!cr || series.size() == 0)
        return;
    const Plot plot{width, height, series.size()};
    drawStatisticGround(cr, width, height);

    // In the combined mode the height is the primary curve, and the speed is drawn after it, on
    // top.
    const int primary = mode == kStatisticHeightAndSpeed ? kStatisticHeight : mode;
    const auto pathOf = [&](const std::vector<double>& values, const std::vector<int>* known) {
        return known ? *known : statisticPathIndices(values, kMargin, width - 2.0 * kMargin);
    };
    const std::vector<double>& primaryValues = valuesOf(series, primary);
    const std::vector<int>* primaryKnown =
        paths ? (primary == kStatisticHeight ? &paths->height : &paths->speed) : nullptr;
    if (present(series, primary)) {
        cairo_set_source_rgb(cr, 0.12, 0.42, 0.68);
        strokeSeries(cr, plot, primaryValues, pathOf(primaryValues, primaryKnown), scaleFor(series, primary), true);
    }
    // The speed has a scale of its own, so where the two curves cross says nothing about their
    // values. It starts at its first present point, not in the corner.
    if (mode == kStatisticHeightAndSpeed && series.hasSpeeds) {
        cairo_set_source_rgb(cr, 0.82, 0.30, 0.12);
        strokeSeries(cr, plot, series.speed, pathOf(series.speed, paths ? &paths->speed : nullptr),
                     scaleFor(series, kStatisticSpeed), false);
    }
    drawMissing(cr, plot, series, mode, texts);
}

// Depends on the width but not on height or mode, so the cache can keep the result when only those
// change.
StatisticPaths statisticPaths(const StatisticSeries& series, int width)
{
    return StatisticPaths{statisticPathIndices(series.height, kMargin, width - 2.0 * kMargin),
                          statisticPathIndices(series.speed, kMargin, width - 2.0 * kMargin)};
}

void drawStatisticLabels(cairo_t* cr, int width, int height, const StatisticSeries& series, int mode, int cursor,
                         const StatisticTexts& texts, const StatisticStretch& stretch)
{
    if (!cr || series.size() == 0)
        return;
    const Plot plot{width, height, series.size()};
    // Before the labels, so that the band does not tint the cursor line and texts.
    drawStretch(cr, plot, stretch);
    const int primary = mode == kStatisticHeightAndSpeed ? kStatisticHeight : mode;
    drawLabels(cr, plot, series, mode, primary, cursor, texts);
}

// Both layers straight into cr, with nothing kept between calls.
void drawStatisticGraph(cairo_t* cr, int width, int height, const StatisticSeries& series, int mode, int cursor,
                        const StatisticTexts& texts, const StatisticStretch& stretch)
{
    drawStatisticSeries(cr, width, height, series, mode, texts);
    drawStatisticLabels(cr, width, height, series, mode, cursor, texts, stretch);
}

StatisticGraphCache::~StatisticGraphCache()
{
    forget();
}

void StatisticGraphCache::forget()
{
    if (mBase)
        cairo_surface_destroy(mBase);
    mBase = nullptr;
    mMode = -1;
    // The paths are indices into the old series and could reach past the end of a shorter one.
    mHavePaths = false;
    mPaths = StatisticPaths{};
}

void StatisticGraphCache::draw(cairo_t* cr, int width, int height, const StatisticSeries& series, int mode, int cursor,
                               const StatisticTexts& texts, const StatisticStretch& stretch)
{
    if (!cr || series.size() == 0)
        return;
    if (!mBase || width != mWidth || height != mHeight || mode != mMode) {
        // Has to be tested before mWidth takes the new value below.
        if (!mHavePaths || width != mWidth) {
            mPaths = statisticPaths(series, width);
            mHavePaths = true;
        }
        if (mBase)
            cairo_surface_destroy(mBase);
        mBase = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* base = cairo_create(mBase);
        drawStatisticSeries(base, width, height, series, mode, texts, &mPaths);
        cairo_destroy(base);
        mWidth = width;
        mHeight = height;
        mMode = mode;
    }
    cairo_save(cr);
    cairo_set_source_surface(cr, mBase, 0, 0);
    // Replaces what cr held instead of blending with it, so the last cursor and labels disappear.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
    // Drawn on each call and kept out of mBase, because cursor and markers change without the
    // image being rebuilt.
    drawStatisticLabels(cr, width, height, series, mode, cursor, texts, stretch);
}
