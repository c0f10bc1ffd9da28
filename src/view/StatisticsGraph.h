// The statistics graph under the track view: the height profile, the speed
// profile or both over the point index, with the maximum and the value at the
// cursor. Drawn with cairo into any context of W x H pixels.
#pragma once

#include <cairo.h>

#include <optional>
#include <string>
#include <vector>

class Track;

enum StatisticMode
{
    kStatisticHeight = 0,
    kStatisticSpeed = 1,
    kStatisticHeightAndSpeed = 2
};

// Height in metres (mode 0) or speed in km/h from the point before (any other
// mode; 0 for the first point), empty where the point has no elevation or the
// step no speed (segmentKmh: both points timed, time advancing).
std::optional<double> statisticValueAt(const Track& track, int i, int mode);
// "523 m" for heights, "12.3 km/h" for speeds, with a full stop.
std::string formatStatisticValue(double value, int mode);

// The translated texts the graph shows: the maximum's prefix "Max: ", and
// what stands in place of a series the file has no data for.
struct StatisticTexts
{
    std::string maxPrefix = "Max: ";
    std::string noHeights = "No heights";
    std::string noTimes = "No times";
};

// Both series of one track with their extremes, computed once per track so a
// frame only maps them to pixels.
// A value the point lacks is NaN; the extremes are over the present values,
// and a series without any (no elevation at all, no step with a speed) is
// not drawn: its "No ..." text stands in its place.
struct StatisticSeries
{
    std::vector<double> height;
    std::vector<double> speed;
    bool hasHeights = false, hasSpeeds = false;
    double heightMin = 0.0, heightMax = 0.0;
    double speedMin = 0.0, speedMax = 0.0;
    int size() const { return static_cast<int>(height.size()); }
};

StatisticSeries buildStatisticSeries(const Track& track);

// The markers A and B as point indices in either order, -1 when unset; the
// points between them are shaded when both are set and differ.
struct StatisticStretch
{
    int markA = -1;
    int markB = -1;
};

// Draws the whole graph; nothing for an empty series.
void drawStatisticGraph(cairo_t* cr, int width, int height, const StatisticSeries& series, int mode, int cursor,
                        const StatisticTexts& texts, const StatisticStretch& stretch = StatisticStretch{});
// The points the two series' paths visit at a width (statisticPathIndices);
// they do not depend on the mode, so a change of mode reuses them.
struct StatisticPaths
{
    std::vector<int> height;
    std::vector<int> speed;
};
StatisticPaths statisticPaths(const StatisticSeries& series, int width);

// The background and the grid alone: the graph of a track without points.
void drawStatisticGround(cairo_t* cr, int width, int height);
// Its two layers: background, grid and series (the same whatever the
// cursor; `paths`, when given, must be statisticPaths at this width), then
// the A-B shading, the cursor line and the labels on top.
void drawStatisticSeries(cairo_t* cr, int width, int height, const StatisticSeries& series, int mode,
                         const StatisticTexts& texts, const StatisticPaths* paths = nullptr);
void drawStatisticLabels(cairo_t* cr, int width, int height, const StatisticSeries& series, int mode, int cursor,
                         const StatisticTexts& texts, const StatisticStretch& stretch = StatisticStretch{});

// The series layer kept as a picture while the series, mode and size stay,
// so a frame where only the cursor or a marker moved paints it and draws the
// labels layer.
class StatisticGraphCache {
public:
    StatisticGraphCache() = default;
    ~StatisticGraphCache();
    StatisticGraphCache(const StatisticGraphCache&) = delete;
    StatisticGraphCache& operator=(const StatisticGraphCache&) = delete;

    // `series` must stay the same object while its values are the same;
    // forget() when they change.
    void draw(cairo_t* cr, int width, int height, const StatisticSeries& series, int mode, int cursor,
              const StatisticTexts& texts, const StatisticStretch& stretch = StatisticStretch{});
    void forget();

private:
    cairo_surface_t* mBase = nullptr;
    int mWidth = 0, mHeight = 0, mMode = -1;
    StatisticPaths mPaths;
    bool mHavePaths = false;
};

// The point indices a path through `values` must visit so that its drawing at
// `columns` pixel columns looks the same as the path through every point: per
// column the first, the lowest, the highest and the last point, in order.
// All indices when there are no more points than about two per column. NaN
// values are no points: the path goes from the point before to the one after.
std::vector<int> statisticPathIndices(const std::vector<double>& values, double x0, double xSpan);
