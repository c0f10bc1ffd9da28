// The statistics graph of the selected track as the viewer shows it: the
// series worked out once per track, the series layer kept while the mode and
// the size stay, and nothing drawn while the graph would show what it shows.
#pragma once

#include "StatisticsGraph.h"
#include "TrackKey.h"

#include <cairo.h>

class Track;

class GraphView
{
public:
    // Draws the graph of `track` (known by `key`) into cr, W x H, with the
    // A-B stretch shaded, unless it showed the same last time; true when it
    // drew. A track without points gets the empty ground.
    bool draw(cairo_t* cr, int width, int height, const TrackKey& key, const Track& track, int mode, int cursor,
              const StatisticTexts& texts, const StatisticStretch& stretch = StatisticStretch{});

private:
    // What the graph showed last. A resize gives the panel a new, blank
    // surface, so the size is part of it.
    struct Shown
    {
        TrackKey track;
        int mode = -1, cursor = -2, width = 0, height = 0, markA = -2, markB = -2;
        bool operator==(const Shown& o) const
        {
            return track == o.track && mode == o.mode && cursor == o.cursor && width == o.width && height == o.height &&
                   markA == o.markA && markB == o.markB;
        }
    };

    StatisticSeries mSeries;
    bool mHaveSeries = false;
    TrackKey mSeriesKey;
    StatisticGraphCache mCache;
    Shown mShown;
};
