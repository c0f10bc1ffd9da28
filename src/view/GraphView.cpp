/*
 * Decides what has to be redone for a draw request: the series when the track key changes, the
 * picture when anything in Shown differs, or nothing.
 */
#include "GraphView.h"

bool GraphView::draw(cairo_t* cr, int width, int height, const TrackKey& key, const Track& track, int mode, int cursor,
                     const StatisticTexts& texts, const StatisticStretch& stretch)
{
    if (!mHaveSeries || key != mSeriesKey) {
        mSeries = buildStatisticSeries(track);
        mHaveSeries = true;
        mSeriesKey = key;
        // The cache compares only size and mode, so a picture of the old track would otherwise be
        // reused.
        mCache.forget();
    }
    const Shown shown{key, mode, cursor, width, height, stretch.markA, stretch.markB};
    if (shown == mShown)
        return false;
    // The panel still holds the last track's picture: it must not stay.
    if (mSeries.size() == 0)
        drawStatisticGround(cr, width, height);
    else
        mCache.draw(cr, width, height, mSeries, mode, cursor, texts, stretch);
    mShown = shown;
    return true;
}
