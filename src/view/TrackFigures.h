// The figures of a track and of a stretch of it: great-circle distances,
// heights, segment speeds, durations, and the texts they are shown as. Shared
// by the information tree, the status line, the statistics graph and
// rovanta-info.
//
// Missing data: a figure that needs data no point (or no pair of points) of
// the file carries is empty (std::optional), never a zero. Heights come only
// from points with an elevation; speeds and durations only from points with a
// time (hasTime). The shown texts of an empty figure are kNoFigure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Track;
class WayPoint;

// The text shown for a figure the file has no data for.
extern const char* const kNoFigure;

// A point carries a time when its second is a converted time stamp. Zero
// stands for no time and -1 for one that did not convert; no recording
// predates 1970, so only positive seconds count.
bool hasTime(const WayPoint* point);
// Speed in km/h from `a` to `b` along the great circle, when both carry a time
// and time advances between them; the one speed of the tree, the status line
// and the graph.
std::optional<double> segmentKmh(const WayPoint* a, const WayPoint* b);
// The same with the distance from `a` to `b` already known.
std::optional<double> segmentKmh(const WayPoint* a, const WayPoint* b, double metres);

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
// The same for a figure that may be missing: kNoFigure then.
std::string formatFigure(const std::optional<double>& value, int precision, const char* unit);
std::string formatDurationFigure(const std::optional<int64_t>& seconds);

// The start and stop texts of two GPX time texts: their clock times, each
// with its date in front ("2026-02-18 18:04:30") when the two fall on
// different days as written in the file.
struct StartStopText
{
    std::string start;
    std::string stop;
};
StartStopText formatStartStop(const std::string& startStamp, const std::string& stopStamp);

// km/h for `metres` in `seconds`; empty when seconds is not positive.
std::optional<double> averageKmh(double metres, int64_t seconds);

// Figures of a whole track with at least one point.
struct TrackFigures
{
    // Over the points with an elevation.
    std::optional<double> minElevation;
    std::optional<double> maxElevation;
    // Over the segments with a speed (segmentKmh).
    std::optional<double> minSpeed;
    std::optional<double> maxSpeed;
    double distance = 0.0;  // metres along the whole track
    // The first and last point with a time, -1 without; the duration and the
    // average speed span these two.
    int firstTimed = -1;
    int lastTimed = -1;
    std::optional<int64_t> duration;
    double timedDistance = 0.0;  // metres along the track between them
    std::optional<double> averageSpeed() const;
};

// False for a null track or one without points (the figures stay empty).
// With `fromStart`, it also receives the distance along the track from the
// first point to each point, summed as trackDistance sums.
bool computeTrackFigures(const Track* track, TrackFigures& figures, std::vector<double>* fromStart = nullptr);

// The first and last point in [begin, end] that carry a time; false when none
// does. Scans from both ends, so a timed stretch costs two steps.
bool timedPointsBetween(const Track& track, int begin, int end, int& first, int& last);

// Figures of the stretch between two point indices, in either order.
struct StretchFigures
{
    int begin = 0;
    int end = 0;
    double distance = 0.0;        // along the track, metres
    double directDistance = 0.0;  // from begin to end, metres
    // Between the first and last point of the stretch with a time.
    std::optional<int64_t> duration;
    double timedDistance = 0.0;
    int pointCount() const { return end - begin + 1; }
    std::optional<double> averageSpeed() const;
};

// False when either index is not a point of the track. A cache of the track
// passes its whole-track figures (whose timed points bound the search for the
// stretch's) and the distance from the first point to each point (so lengths
// are one subtraction); without them they are found by walking the stretch.
bool computeStretchFigures(const Track* track, int markA, int markB, StretchFigures& figures,
                           const TrackFigures* whole = nullptr, const std::vector<double>* fromStart = nullptr);
