#include "TrackFigureCache.h"

#include "Track.h"
#include "WayPoint.h"

void TrackFigureCache::use(const TrackKey& key, const Track* track)
{
    if (mKeyed && key == mKey)
        return;
    mKeyed = true;
    mKey = key;
    mTrack = track;
    mCount = track ? track->getWayPointCount() : -1;
    // One walk gives both; lengths from the first point agree exactly with trackDistance.
    mHaveFigures = computeTrackFigures(track, mFigures, &mFromStart);
}

void TrackFigureCache::forget()
{
    mKeyed = false;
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
    out = StretchFigures{};
    if (!mTrack || markA < 0 || markB < 0 || markA >= mCount || markB >= mCount)
        return false;
    out.begin = markA < markB ? markA : markB;
    out.end = markA < markB ? markB : markA;
    const WayPoint* b = mTrack->getWayPoint(out.begin);
    const WayPoint* e = mTrack->getWayPoint(out.end);
    out.distance = mFromStart[out.end] - mFromStart[out.begin];
    out.directDistance = pointDistance(b, e);
    const int64_t seconds = e->getSecond() - b->getSecond();
    out.duration = seconds < 0 ? -seconds : seconds;
    return true;
}
