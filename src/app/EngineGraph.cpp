// The statistics graph under the track view, drawn when what it shows changed.
#include "RovantaEngine.h"

#include "Locale.h"

#include "GuiCairoPanel.h"

void RovantaEngine::drawStatistics()
{
    const Track* track = currentTrack();
    if (!mStatCanvas || !mStatCanvas->mCairo || !track)
        return;
    const StatisticTexts texts{_("Max: "), _("No heights"), _("No times")};
    if (mGraph.draw(mStatCanvas->mCairo, mStatCanvas->mW, mStatCanvas->mH, currentKey(), *track, mStatisticMode,
                    mCursor, texts, StatisticStretch{mMarkA, mMarkB}))
        mStatCanvas->contentChanged();
}
