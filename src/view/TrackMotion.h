// Climb and movement along a track, summed from the first point to every
// point, so the figures of any stretch are two subtractions, like its length,
// and moving a marker costs nothing like a walk over the points.
//
// Ascent and descent pass the heights through a hysteresis of
// kClimbHysteresisM: a climb starts to count once the track has risen that
// far above the last turning point, then every further metre up counts until
// the track has dropped that far below its highest point, where a descent
// starts; points without an elevation are passed over. GPS heights wander by
// a few metres from fix to fix, and summing every difference counts that
// wander as climbing; a band of about the size of that error removes the
// wander and keeps real climbs whole, their turning points included, which a
// threshold on each step would cut off.
//
// Moving time counts the steps between two points with times whose speed
// (segmentKmh) is at least kMovingKmh; slower steps, the time stood still or
// with the receiver drifting in place, are pauses. 1 km/h lies below any
// walking pace and is the default of gpxpy's moving time. The moving average
// is the length of the moving steps over the moving time.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class Track;

extern const double kClimbHysteresisM;
extern const double kMovingKmh;

struct MotionFigures
{
    // Empty without a point with an elevation (in the stretch).
    std::optional<double> ascent;  // metres
    std::optional<double> descent; // metres
    // Empty without two points with a time (in the stretch).
    std::optional<int64_t> movingSeconds;
    double movingMetres = 0.0;
    // Empty also when nothing moved.
    std::optional<double> movingAverage() const;
};

class TrackMotion
{
public:
    // Sums over `track`; an empty table for null or a track without points.
    // `fromStart`, when given, holds the distance along the track to each
    // point (as computeTrackFigures gives it), so no step is measured twice.
    void compute(const Track* track, const std::vector<double>* fromStart = nullptr);
    void clear();

    // The figures of the whole track; false without points.
    bool whole(MotionFigures& out) const;
    // The stretch between two point indices in either order; false when one
    // is not a point of the track.
    bool stretch(int markA, int markB, MotionFigures& out) const;

private:
    bool figuresBetween(int begin, int end, MotionFigures& out) const;

    const Track* mTrack = nullptr;
    std::vector<double> mAscent; // metres climbed from the first point to point i
    std::vector<double> mDescent;
    std::vector<int64_t> mMovingSeconds;
    std::vector<double> mMovingMetres;
};
