// The statistics graph under the track view, drawn when what it shows changed.
#include "RovantaEngine.h"

#include "Locale.h"
#include "Track.h"

#include "GuiCairoPanel.h"

void RovantaEngine::drawStatistics()
{
    const Track* track = currentTrack();
    if (!mStatCanvas || !mStatCanvas->mCairo || !track || track->getWayPointCount() == 0)
        return;
    const TrackKey key = currentKey();
    if (key != mStatSeriesKey) {
        mStatSeries = buildStatisticSeries(*track);
        mStatSeriesKey = key;
        mGraphCache.forget();
    }
    const GraphShown shown{key, mStatisticMode, mCursor, mStatCanvas->mW, mStatCanvas->mH};
    // A resize gives the panel a new, blank surface, so the size is part of what was shown.
    if (shown == mGraphShown)
        return;
    const StatisticTexts texts{_("Max: "), _("No heights"), _("No times")};
    mGraphCache.draw(mStatCanvas->mCairo, mStatCanvas->mW, mStatCanvas->mH, mStatSeries, mStatisticMode, mCursor,
                     texts);
    mStatCanvas->contentChanged();
    mGraphShown = shown;
}
