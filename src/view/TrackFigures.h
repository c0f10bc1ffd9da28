// The figures of a track and of a stretch of it: great-circle distances,
// heights, segment speeds, durations, and the texts they are shown as. Shared
// by the information tree, the status line and rovanta-info.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Track;
class WayPoint;

// Great-circle (haversine) distance in metres on a sphere of 12,742 km
// diameter; elevation plays no part.
double pointDistance(const WayPoint* a, const WayPoint* b);
// Length in metres along the track from point `begin` to point `end`; 0 when
// end <= begin. Both must be valid point indices.
double trackDistance(const Track* track, int begin, int end);

// "H:MM:SS" with unpadded hours; raw seconds, as they come.
std::string formatDuration(long seconds);
// The eight characters after the first 'T' of a GPX time text, else the text.
std::string formatClockTime(const std::string& timestamp);
// Fixed notation with `precision` decimals, then `unit` (classic locale).
std::string formatDecimal(double value, int precision, const char* unit);

// Figures of a whole track with at least one point.
struct TrackFigures
{
    double minElevation = 0.0;
    double maxElevation = 0.0;
    // km/h over segments with a positive time step; 0 when there is none.
    double minSpeed = 0.0;
    double maxSpeed = 0.0;
    double distance = 0.0;  // metres
    int64_t duration = 0;   // |last second - first second|
    double averageSpeed() const;
};

// False for a null track or one without points (the figures stay zero).
// With `fromStart`, it also receives the distance along the track from the
// first point to each point, summed as trackDistance sums.
bool computeTrackFigures(const Track* track, TrackFigures& figures, std::vector<double>* fromStart = nullptr);

// Figures of the stretch between two point indices, in either order.
struct StretchFigures
{
    int begin = 0;
    int end = 0;
    double distance = 0.0;        // along the track, metres
    double directDistance = 0.0;  // from begin to end, metres
    int64_t duration = 0;
    int pointCount() const { return end - begin + 1; }
    double averageSpeed() const;
};

// False when either index is not a point of the track.
bool computeStretchFigures(const Track* track, int markA, int markB, StretchFigures& figures);

// km/h for `metres` in `seconds`; 0 when seconds is not positive.
double averageKmh(double metres, int64_t seconds);
