/*
 * Makes one pass over a track to fill four tables of running sums, then answers each query from
 * the entries at a stretch's two ends. compute() has to run before whole() or stretch(), and both
 * of those end in figuresBetween(), which also asks the track's points whether there are heights
 * and times to report on. The track is kept as a plain pointer and read again at every query, so
 * it must stay alive and keep its points until clear() or the next compute().
 */
#include "TrackMotion.h"

#include "Track.h"
#include "TrackFigures.h"
#include "WayPoint.h"

#include <algorithm>

const double kClimbHysteresisM = 5.0;
const double kMovingKmh = 1.0;

namespace {

// Ascent and descent with the hysteresis, one height at a time.
class ClimbFilter
{
public:
    // Heights 100, 103, 106, 104, 108, 102 run like this: 100 sets the turning point, 103 is
    // within the band, 106 adds 6 to the ascent, 104 is ignored, 108 adds 2 more, and 102 lies 6
    // below the high of 108 and adds 6 to the descent.
    void add(double height, double& ascent, double& descent)
    {
        if (!mStarted) {
            mStarted = true;
            mTurn = height;
            return;
        }
        // A new extreme in the current direction counts however small it is, so this test comes
        // before the band is looked at.
        if (mDirection > 0 && height > mTurn) {
            ascent += height - mTurn;
            mTurn = height;
        } else if (mDirection < 0 && height < mTurn) {
            descent += mTurn - height;
            mTurn = height;
        } else if (height - mTurn >= kClimbHysteresisM) {
            ascent += height - mTurn;
            mTurn = height;
            mDirection = 1;
        } else if (mTurn - height >= kClimbHysteresisM) {
            descent += mTurn - height;
            mTurn = height;
            mDirection = -1;
        }
    }

private:
    bool mStarted = false;
    int mDirection = 0; // 1 climbing, -1 dropping, 0 not yet known
    double mTurn = 0.0; // the highest point of a climb, the lowest of a drop
};

} // namespace

std::optional<double> MotionFigures::movingAverage() const
{
    return movingSeconds ? averageKmh(movingMetres, *movingSeconds) : std::nullopt;
}

void TrackMotion::clear()
{
    mTrack = nullptr;
    mAscent.clear();
    mDescent.clear();
    mMovingSeconds.clear();
    mMovingMetres.clear();
}

void TrackMotion::compute(const Track* track, const std::vector<double>* fromStart)
{
    clear();
    const int n = track ? track->getWayPointCount() : 0;
    if (n <= 0)
        return;
    // Set only once there are points, so a non-null mTrack means that all four tables hold an
    // entry for each of them.
    mTrack = track;
    mAscent.assign(n, 0.0);
    mDescent.assign(n, 0.0);
    mMovingSeconds.assign(n, 0);
    mMovingMetres.assign(n, 0.0);
    ClimbFilter climb;
    double ascent = 0.0, descent = 0.0, metres = 0.0;
    int64_t seconds = 0;
    const WayPoint* previous = nullptr;
    for (int i = 0; i < n; ++i) {
        const WayPoint* p = track->getWayPoint(i);
        if (p->hasElevation())
            climb.add(p->getElevation(), ascent, descent);
        if (previous) {
            // Here previous is point i - 1, with or without a time, which matches the index into
            // fromStart; that vector needs n entries.
            const double step = fromStart ? (*fromStart)[i] - (*fromStart)[i - 1] : pointDistance(previous, p);
            const std::optional<double> kmh = segmentKmh(previous, p, step);
            if (kmh && *kmh >= kMovingKmh) {
                seconds += p->getSecond() - previous->getSecond();
                metres += step;
            }
        }
        // Written for every point, even one without a height or time, so any index can serve as an
        // end of a stretch.
        mAscent[i] = ascent;
        mDescent[i] = descent;
        mMovingSeconds[i] = seconds;
        mMovingMetres[i] = metres;
        previous = p;
    }
}

bool TrackMotion::whole(MotionFigures& out) const
{
    // With empty tables the end is -1, which figuresBetween() turns down.
    return figuresBetween(0, static_cast<int>(mAscent.size()) - 1, out);
}

bool TrackMotion::stretch(int markA, int markB, MotionFigures& out) const
{
    const int n = static_cast<int>(mAscent.size());
    if (markA < 0 || markB < 0 || markA >= n || markB >= n) {
        out = MotionFigures{};
        return false;
    }
    return figuresBetween(std::min(markA, markB), std::max(markA, markB), out);
}

bool TrackMotion::figuresBetween(int begin, int end, MotionFigures& out) const
{
    out = MotionFigures{};
    if (!mTrack || end < begin)
        return false;
    // Like the timed points of the figures, found from the stretch's ends:
    // a step or two on a track that carries heights and times.
    int elevated = begin;
    while (elevated <= end && !mTrack->getWayPoint(elevated)->hasElevation())
        ++elevated;
    // Without this check a stretch lacking heights would report a climb of 0 instead of none.
    if (elevated <= end) {
        out.ascent = mAscent[end] - mAscent[begin];
        out.descent = mDescent[end] - mDescent[begin];
    }
    int first = -1, last = -1;
    if (timedPointsBetween(*mTrack, begin, end, first, last) && first < last) {
        // The sum at begin already includes the step arriving there, so the difference holds just
        // the steps inside the stretch.
        out.movingSeconds = mMovingSeconds[end] - mMovingSeconds[begin];
        out.movingMetres = mMovingMetres[end] - mMovingMetres[begin];
    }
    return true;
}
