#include "TrackFigureCache.h"

#include "Track.h"

void TrackFigureCache::use(const Track* track)
{
    const int count = track ? track->getWayPointCount() : -1;
    if (track == mTrack && count == mCount)
        return;
    mTrack = track;
    mCount = count;
    // One walk gives both; lengths from the first point agree exactly with trackDistance.
    mHaveFigures = computeTrackFigures(track, mFigures, &mFromStart);
}

void TrackFigureCache::forget()
{
    mTrack = nullptr;
    mCount = -1;
    mHaveFigures = false;
    mFromStart.clear();
}

bool TrackFigureCache::whole(TrackFigures& out) const
{
    out = mHaveFigures ? mFigures : TrackFigures{};
    return mHaveFigures;
}

bool TrackFigureCache::stretch(int markA, int markB, StretchFigures& out) const
{
    if (!mHaveFigures) {
        out = StretchFigures{};
        return false;
    }
    return computeStretchFigures(mTrack, markA, markB, out, &mFigures, &mFromStart);
}
