/*
 * Computes a track's figures once per key and answers later calls from the stored results. Until
 * use has run with a track that has points, whole and stretch report false.
 */
#include "TrackFigureCache.h"

#include "Track.h"

void TrackFigureCache::use(const TrackKey& key, const Track* track)
{
    // Only the key is compared, so new points under an old key go unnoticed until forget.
    if (mKeyed && key == mKey)
        return;
    mKeyed = true;
    mKey = key;
    mTrack = track;
    mCount = track ? track->getWayPointCount() : -1;
    // One walk gives both; lengths from the first point agree exactly with trackDistance.
    mHaveFigures = computeTrackFigures(track, mFigures, &mFromStart);
    // Runs after the walk above, which fills mFromStart.
    mMotion.compute(track, &mFromStart);
}

void TrackFigureCache::forget()
{
    mKeyed = false;
    mTrack = nullptr;
    mCount = -1;
    mHaveFigures = false;
    mFromStart.clear();
    mMotion.clear();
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
