#include "TrackFigureCache.h"

#include "Track.h"
#include "WayPoint.h"

void TrackFigureCache::use(const Track* track)
{
    const int count = track ? track->getWayPointCount() : -1;
    if (track == mTrack && count == mCount)
        return;
    mTrack = track;
    mCount = count;
    mHaveFigures = computeTrackFigures(track, mFigures);
    mFromStart.assign(count > 0 ? count : 0, 0.0);
    // Summed in the order trackDistance sums, so lengths from the first point agree exactly.
    for (int i = 1; i < count; ++i)
        mFromStart[i] = mFromStart[i - 1] + pointDistance(track->getWayPoint(i - 1), track->getWayPoint(i));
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
