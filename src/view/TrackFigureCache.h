// The figures of one track kept between calls: the whole-track figures and the
// distance from the first point to every point, so the length of any stretch
// is one subtraction. A marker or a cursor step on a long track then costs
// nothing like a walk over its points.
#pragma once

#include "TrackFigures.h"
#include "TrackKey.h"
#include "TrackMotion.h"

#include <vector>

class Track;

class TrackFigureCache
{
public:
    // The figures of `track`, known by `key`: recomputed when the key differs
    // from the last one.
    void use(const TrackKey& key, const Track* track);
    void forget();

    const Track* track() const { return mTrack; }
    // False without a track with points.
    bool whole(TrackFigures& out) const;
    // computeStretchFigures, with the length taken from the table.
    bool stretch(int markA, int markB, StretchFigures& out) const;
    // Ascent, descent and moving time, from the track's sums.
    const TrackMotion& motion() const { return mMotion; }

private:
    bool mKeyed = false;
    TrackKey mKey;
    const Track* mTrack = nullptr;
    int mCount = -1;
    bool mHaveFigures = false;
    TrackFigures mFigures;
    std::vector<double> mFromStart; // metres along the track to point i
    TrackMotion mMotion;
};
