#include "StatisticsGraph.h"

#include "Track.h"
#include "TrackFigures.h"
#include "WayPoint.h"

#include <algorithm>
#include <cmath>

namespace {

const double kPi = 3.141592653589793;
const double kKmPerDegree = 111.32;
const int kMargin = 12;

struct Scale
{
    double min = 0.0;
    double span = 1.0;
};

Scale scaleOf(double min, double max)
{
    return Scale{min, std::max(1.0, max - min)};
}

struct Plot
{
    int w = 0;
    int h = 0;
    int n = 0;
    double x(int i) const { return kMargin + (w - 2.0 * kMargin) * i / std::max(1, n - 1); }
    double y(double v, const Scale& s) const { return (h - kMargin) - (v - s.min) * (h - 2.0 * kMargin) / s.span; }
};

const std::vector<double>& valuesOf(const StatisticSeries& series, int mode)
{
    return mode == kStatisticHeight ? series.height : series.speed;
}

Scale scaleFor(const StatisticSeries& series, int mode)
{
    return mode == kStatisticHeight ? scaleOf(series.heightMin, series.heightMax)
                                    : scaleOf(series.speedMin, series.speedMax);
}

void strokeSeries(cairo_t* cr, const Plot& plot, const std::vector<double>& values, const std::vector<int>& indices,
                  const Scale& scale, bool fromCorner)
{
    // A path through every point of a dense profile turns in tiny steps; the
    // reduced path turns at once, and a mitred corner would spike out of it.
    const bool reduced = indices.size() < values.size();
    cairo_set_line_join(cr, reduced ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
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

double textWidth(cairo_t* cr, const std::string& text)
{
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.width;
}

double clampLabel(double v, double lo, double hi)
{
    return std::min(std::max(v, lo), std::max(lo, hi));
}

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
    if (a < 0 || b < 0 || a >= plot.n || b >= plot.n || a == b)
        return;
    const double xA = plot.x(a), xB = plot.x(b);
    cairo_save(cr);
    cairo_set_source_rgba(cr, 0.82, 0.12, 0.10, 0.12);
    cairo_rectangle(cr, std::min(xA, xB), 0, std::fabs(xB - xA), plot.h);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1);
    cairo_set_source_rgb(cr, 0.82, 0.12, 0.10);
    cairo_move_to(cr, std::round(xA) + 0.5, 0);
    cairo_line_to(cr, std::round(xA) + 0.5, plot.h);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.85, 0.45, 0.05);
    cairo_move_to(cr, std::round(xB) + 0.5, 0);
    cairo_line_to(cr, std::round(xB) + 0.5, plot.h);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawLabels(cairo_t* cr, const Plot& plot, const StatisticSeries& series, int mode, int primary, int cursor,
                const std::string& maxPrefix)
{
    cairo_save(cr);
    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 11);
    const double primaryMax = primary == kStatisticHeight ? series.heightMax : series.speedMax;
    std::string maxText = maxPrefix + formatStatisticValue(primaryMax, primary);
    if (mode == kStatisticHeightAndSpeed)
        maxText += " / " + formatStatisticValue(series.speedMax, kStatisticSpeed);

    std::string cursorText;
    double labelX = 0, labelY = 0;
    if (cursor >= 0 && cursor < plot.n) {
        const double cursorX = plot.x(cursor);
        cairo_set_source_rgb(cr, 0.90, 0.55, 0.05);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, cursorX, 0);
        cairo_line_to(cr, cursorX, plot.h);
        cairo_stroke(cr);
        const double value = valuesOf(series, primary)[cursor];
        const double cursorY = plot.y(value, scaleFor(series, primary));
        cursorText = formatStatisticValue(value, primary);
        if (mode == kStatisticHeightAndSpeed)
            cursorText += " / " + formatStatisticValue(series.speed[cursor], kStatisticSpeed);
        const double w = textWidth(cr, cursorText);
        labelX = plot.w > cursorX + w + 14 ? cursorX + 7 : cursorX - w - 7;
        labelY = cursorY - 6;
        const double maximumRight = 7 + textWidth(cr, maxText) + 3;
        const double maximumBottom = 18;
        const double cursorLeft = clampLabel(labelX, 4, plot.w - w - 10) - 3;
        const double cursorTop = clampLabel(labelY, 13, plot.h - 5) - 12;
        if (maximumRight > cursorLeft && cursorTop < maximumBottom)
            labelY = 32;
    }
    drawLabel(cr, plot, maxText, 7, 14);
    if (!cursorText.empty())
        drawLabel(cr, plot, cursorText, labelX, labelY);
    cairo_restore(cr);
}

} // namespace

double statisticValueAt(const Track& track, int i, int mode)
{
    const WayPoint* p = track.getWayPoint(i);
    if (mode == kStatisticHeight)
        return p->getElevation();
    if (i == 0)
        return 0.0;
    const WayPoint* q = track.getWayPoint(i - 1);
    const double dy = (p->getLatitude() - q->getLatitude()) * kKmPerDegree;
    const double dx = std::cos(p->getLatitude() * kPi / 180.0) * (p->getLongitude() - q->getLongitude()) * kKmPerDegree;
    const double km = std::sqrt(dx * dx + dy * dy);
    const double seconds = static_cast<double>(std::max<int64_t>(1, p->getSecond() - q->getSecond()));
    return km / (seconds / 3600.0);
}

std::string formatStatisticValue(double value, int mode)
{
    return mode == kStatisticHeight ? formatDecimal(value, 0, " m") : formatDecimal(value, 1, " km/h");
}

StatisticSeries buildStatisticSeries(const Track& track)
{
    StatisticSeries series;
    const int n = track.getWayPointCount();
    series.height.resize(n);
    series.speed.resize(n);
    for (int i = 0; i < n; ++i) {
        series.height[i] = statisticValueAt(track, i, kStatisticHeight);
        series.speed[i] = statisticValueAt(track, i, kStatisticSpeed);
    }
    if (n > 0) {
        const auto [hLo, hHi] = std::minmax_element(series.height.begin(), series.height.end());
        const auto [sLo, sHi] = std::minmax_element(series.speed.begin(), series.speed.end());
        series.heightMin = *hLo;
        series.heightMax = *hHi;
        series.speedMin = *sLo;
        series.speedMax = *sHi;
    }
    return series;
}

std::vector<int> statisticPathIndices(const std::vector<double>& values, double x0, double xSpan)
{
    const int n = static_cast<int>(values.size());
    std::vector<int> out;
    const double columns = std::max(1.0, xSpan);
    if (n <= 2 * columns + 2) {
        out.resize(n);
        for (int i = 0; i < n; ++i)
            out[i] = i;
        return out;
    }
    out.reserve(static_cast<size_t>(columns) * 4 + 4);
    const double step = xSpan / std::max(1, n - 1);
    const auto columnOf = [x0, step](int i) { return static_cast<long>(std::floor(x0 + step * i)); };
    // Per pixel column [first, end): the first, the lowest, the highest and
    // the last point. The column's end is found from the arithmetic and
    // settled with the same expression that places each point, so no point
    // changes column; the scan in between only compares.
    int first = 0;
    while (first < n) {
        const long column = columnOf(first);
        int end = static_cast<int>(std::min<double>(n, std::max<double>(first + 1, std::ceil((column + 1 - x0) / step))));
        while (end > first + 1 && columnOf(end - 1) != column)
            --end;
        while (end < n && columnOf(end) == column)
            ++end;
        const auto begin = values.begin();
        const int lo = static_cast<int>(std::min_element(begin + first, begin + end) - begin);
        const int hi = static_cast<int>(std::max_element(begin + first, begin + end) - begin);
        const int last = end - 1;
        out.push_back(first);
        const int a = std::min(lo, hi), b = std::max(lo, hi);
        if (a != first)
            out.push_back(a);
        if (b != a && b != first)
            out.push_back(b);
        if (last != out.back())
            out.push_back(last);
        first = end;
    }
    return out;
}

void drawStatisticSeries(cairo_t* cr, int width, int height, const StatisticSeries& series, int mode,
                         const StatisticPaths* paths)
{
    if (!cr || series.size() == 0)
        return;
    const Plot plot{width, height, series.size()};
    cairo_set_source_rgb(cr, 0.98, 0.98, 0.98);
    cairo_paint(cr);

    cairo_set_source_rgb(cr, 0.86, 0.88, 0.90);
    for (int y = 20; y < height; y += 25) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, width, y);
    }
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);

    const int primary = mode == kStatisticHeightAndSpeed ? kStatisticHeight : mode;
    const auto pathOf = [&](const std::vector<double>& values, const std::vector<int>* known) {
        return known ? *known : statisticPathIndices(values, kMargin, width - 2.0 * kMargin);
    };
    const std::vector<double>& primaryValues = valuesOf(series, primary);
    const std::vector<int>* primaryKnown =
        paths ? (primary == kStatisticHeight ? &paths->height : &paths->speed) : nullptr;
    cairo_set_source_rgb(cr, 0.12, 0.42, 0.68);
    strokeSeries(cr, plot, primaryValues, pathOf(primaryValues, primaryKnown), scaleFor(series, primary), true);
    if (mode == kStatisticHeightAndSpeed) {
        cairo_set_source_rgb(cr, 0.82, 0.30, 0.12);
        strokeSeries(cr, plot, series.speed, pathOf(series.speed, paths ? &paths->speed : nullptr),
                     scaleFor(series, kStatisticSpeed), false);
    }
}

StatisticPaths statisticPaths(const StatisticSeries& series, int width)
{
    return StatisticPaths{statisticPathIndices(series.height, kMargin, width - 2.0 * kMargin),
                          statisticPathIndices(series.speed, kMargin, width - 2.0 * kMargin)};
}

void drawStatisticLabels(cairo_t* cr, int width, int height, const StatisticSeries& series, int mode, int cursor,
                         const std::string& maxPrefix, const StatisticStretch& stretch)
{
    if (!cr || series.size() == 0)
        return;
    const Plot plot{width, height, series.size()};
    drawStretch(cr, plot, stretch);
    const int primary = mode == kStatisticHeightAndSpeed ? kStatisticHeight : mode;
    drawLabels(cr, plot, series, mode, primary, cursor, maxPrefix);
}

void drawStatisticGraph(cairo_t* cr, int width, int height, const StatisticSeries& series, int mode, int cursor,
                        const std::string& maxPrefix, const StatisticStretch& stretch)
{
    drawStatisticSeries(cr, width, height, series, mode);
    drawStatisticLabels(cr, width, height, series, mode, cursor, maxPrefix, stretch);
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
    mHavePaths = false;
    mPaths = StatisticPaths{};
}

void StatisticGraphCache::draw(cairo_t* cr, int width, int height, const StatisticSeries& series, int mode, int cursor,
                               const std::string& maxPrefix, const StatisticStretch& stretch)
{
    if (!cr || series.size() == 0)
        return;
    if (!mBase || width != mWidth || height != mHeight || mode != mMode) {
        if (!mHavePaths || width != mWidth) {
            mPaths = statisticPaths(series, width);
            mHavePaths = true;
        }
        if (mBase)
            cairo_surface_destroy(mBase);
        mBase = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_t* base = cairo_create(mBase);
        drawStatisticSeries(base, width, height, series, mode, &mPaths);
        cairo_destroy(base);
        mWidth = width;
        mHeight = height;
        mMode = mode;
    }
    cairo_save(cr);
    cairo_set_source_surface(cr, mBase, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
    drawStatisticLabels(cr, width, height, series, mode, cursor, maxPrefix, stretch);
}
