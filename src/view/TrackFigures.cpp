/*
 * Turns way points into distances, speeds and durations, and those into display text.
 * computeTrackFigures walks the whole track once and can leave a table of running distances;
 * computeStretchFigures takes its lengths from such a table by subtraction, or walks the stretch
 * without one. Both take the duration between the first and last timed points and the length
 * between the same two, so an average speed divides matching quantities. Absent data stays an
 * empty optional until the formatters show it as kNoFigure.
 */
#include "TrackFigures.h"

#include "Track.h"
#include "WayPoint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <locale>
#include <sstream>

namespace {

const double kPi = 3.141592653589793;
const double kEarthDiameterM = 12742000.0;

double radians(double degrees)
{
    return degrees * kPi / 180.0;
}

std::string twoDigits(long value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// The date of a GPX time text, the part before the 'T' whose clock time
// formatClockTime shows; empty when it shows the whole text.
std::string dateOf(const std::string& timestamp)
{
    const size_t t = timestamp.find('T');
    // The same test as in formatClockTime, so a date is never put in front of a text that is
    // already shown whole.
    if (t == std::string::npos || timestamp.size() - t - 1 < 8)
        return std::string();
    return timestamp.substr(0, t);
}

} // namespace

const char* const kNoFigure = "–";

bool hasTime(const WayPoint* point)
{
    return point->getSecond() > 0;
}

namespace {

// Seconds from a to b when both carry a time, else 0.
int64_t timedSeconds(const WayPoint* a, const WayPoint* b)
{
    return hasTime(a) && hasTime(b) ? b->getSecond() - a->getSecond() : 0;
}

} // namespace

std::optional<double> segmentKmh(const WayPoint* a, const WayPoint* b, double metres)
{
    const int64_t seconds = timedSeconds(a, b);
    // Zero means a missing time or two equal ones, and a negative value means time runs backwards;
    // none of them gives a speed.
    if (seconds <= 0)
        return std::nullopt;
    // Metres per second times 3.6: 100 m in 20 s gives 18 km/h.
    return metres * 3.6 / static_cast<double>(seconds);
}

std::optional<double> segmentKmh(const WayPoint* a, const WayPoint* b)
{
    // Measured only for a step that has a speed.
    return timedSeconds(a, b) > 0 ? segmentKmh(a, b, pointDistance(a, b)) : std::nullopt;
}

double pointDistance(const WayPoint* a, const WayPoint* b)
{
    const double phi1 = radians(a->getLatitude());
    const double phi2 = radians(b->getLatitude());
    const double dPhi = phi2 - phi1;
    const double dLambda = radians(b->getLongitude() - a->getLongitude());
    const double sPhi = std::sin(dPhi / 2.0);
    const double sLambda = std::sin(dLambda / 2.0);
    // Rounding can push the haversine term just past 1 for nearly opposite points, where asin
    // would return NaN, hence the clamp.
    const double h = std::clamp(sPhi * sPhi + std::cos(phi1) * std::cos(phi2) * sLambda * sLambda, 0.0, 1.0);
    // The formula is twice the radius times the arc sine, so the diameter serves directly.
    return std::asin(std::sqrt(h)) * kEarthDiameterM;
}

double trackDistance(const Track* track, int begin, int end)
{
    double sum = 0.0;
    for (int i = begin; i < end; ++i)
        sum += pointDistance(track->getWayPoint(i), track->getWayPoint(i + 1));
    return sum;
}

std::string formatDuration(long seconds)
{
    const long hours = seconds / 3600;
    // For 3725 s this is 62 - 60 = 2 minutes after 1 hour, shown as 1:02:05.
    const long minutes = seconds / 60 - hours * 60;
    return std::to_string(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds % 60);
}

std::string formatClockTime(const std::string& timestamp)
{
    const size_t t = timestamp.find('T');
    if (t == std::string::npos || timestamp.size() - t - 1 < 8)
        return timestamp;
    return timestamp.substr(t + 1, 8);
}

std::string formatDecimal(double value, int precision, const char* unit)
{
    std::ostringstream out;
    // Keeps the decimal separator a point and leaves out digit grouping, whatever the global
    // locale is.
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(precision) << value << unit;
    return out.str();
}

std::string formatFigure(const std::optional<double>& value, int precision, const char* unit)
{
    return value ? formatDecimal(*value, precision, unit) : std::string(kNoFigure);
}

std::string formatDurationFigure(const std::optional<int64_t>& seconds)
{
    return seconds ? formatDuration(static_cast<long>(*seconds)) : std::string(kNoFigure);
}

StartStopText formatStartStop(const std::string& startStamp, const std::string& stopStamp)
{
    StartStopText text{formatClockTime(startStamp), formatClockTime(stopStamp)};
    const std::string startDate = dateOf(startStamp);
    const std::string stopDate = dateOf(stopStamp);
    // Dates are compared as written, without time zone conversion, and go in front of both times
    // or neither.
    if (!startDate.empty() && !stopDate.empty() && startDate != stopDate) {
        text.start = startDate + " " + text.start;
        text.stop = stopDate + " " + text.stop;
    }
    return text;
}

std::optional<double> averageKmh(double metres, int64_t seconds)
{
    if (seconds <= 0)
        return std::nullopt;
    return metres * 3.6 / static_cast<double>(seconds);
}

std::optional<double> TrackFigures::averageSpeed() const
{
    return duration ? averageKmh(timedDistance, *duration) : std::nullopt;
}

std::optional<double> StretchFigures::averageSpeed() const
{
    return duration ? averageKmh(timedDistance, *duration) : std::nullopt;
}

namespace {

void widen(std::optional<double>& lo, std::optional<double>& hi, double value)
{
    // The first value sets both ends, so no starting extremes are needed.
    lo = lo ? std::min(*lo, value) : value;
    hi = hi ? std::max(*hi, value) : value;
}

int64_t secondsBetween(const WayPoint* a, const WayPoint* b)
{
    // Absolute, so a last timed point earlier than the first still gives a duration, while
    // segmentKmh gives no speed for a backward step.
    return std::llabs(b->getSecond() - a->getSecond());
}

} // namespace

bool computeTrackFigures(const Track* track, TrackFigures& figures, std::vector<double>* fromStart)
{
    figures = TrackFigures{};
    const int n = track ? track->getWayPointCount() : 0;
    // Done before the early return, so a track without points leaves an empty table, not the
    // previous track's.
    if (fromStart)
        fromStart->assign(n > 0 ? n : 0, 0.0);
    if (n <= 0)
        return false;
    const WayPoint* previous = nullptr;
    double timedStart = 0.0;
    for (int i = 0; i < n; ++i) {
        const WayPoint* p = track->getWayPoint(i);
        if (p->hasElevation())
            widen(figures.minElevation, figures.maxElevation, p->getElevation());
        if (previous) {
            const double step = pointDistance(previous, p);
            figures.distance += step;
            if (const std::optional<double> v = segmentKmh(previous, p, step))
                widen(figures.minSpeed, figures.maxSpeed, *v);
        }
        // Stored after the step is added: steps of 10 and 20 m give entries 0, 10 and 30.
        if (fromStart)
            (*fromStart)[i] = figures.distance;
        if (hasTime(p)) {
            if (figures.firstTimed < 0) {
                figures.firstTimed = i;
                timedStart = figures.distance;
            }
            figures.lastTimed = i;
            // Overwritten at each timed point, so untimed points at either end count only in
            // distance. With steps of 10, 20 and 30 m and times on points 1 and 2 alone, distance
            // ends at 60 and this at 30 - 10 = 20.
            figures.timedDistance = figures.distance - timedStart;
        }
        previous = p;
    }
    // A single timed point gives a duration of 0, not an empty one; averageKmh then returns no
    // speed.
    if (figures.firstTimed >= 0)
        figures.duration =
            secondsBetween(track->getWayPoint(figures.firstTimed), track->getWayPoint(figures.lastTimed));
    return true;
}

bool timedPointsBetween(const Track& track, int begin, int end, int& first, int& last)
{
    first = begin;
    while (first <= end && !hasTime(track.getWayPoint(first)))
        ++first;
    if (first > end)
        return false;
    last = end;
    // Needs no lower bound, since it stops at first at the latest.
    while (!hasTime(track.getWayPoint(last)))
        --last;
    return true;
}

bool computeStretchFigures(const Track* track, int markA, int markB, StretchFigures& figures,
                           const TrackFigures* whole, const std::vector<double>* fromStart)
{
    figures = StretchFigures{};
    const int n = track ? track->getWayPointCount() : 0;
    // A null track has n = 0, so every index is refused here before the track is used.
    if (markA < 0 || markB < 0 || markA >= n || markB >= n)
        return false;
    figures.begin = std::min(markA, markB);
    figures.end = std::max(markA, markB);
    // The table must belong to this track and hold an entry for each point.
    const auto along = [&](int from, int to) {
        return fromStart ? (*fromStart)[to] - (*fromStart)[from] : trackDistance(track, from, to);
    };
    const WayPoint* b = track->getWayPoint(figures.begin);
    const WayPoint* e = track->getWayPoint(figures.end);
    figures.distance = along(figures.begin, figures.end);
    figures.directDistance = pointDistance(b, e);
    // Outside the track's first and last timed points no point has a time.
    int begin = figures.begin, end = figures.end;
    if (whole) {
        // Still a success: both distances are set, and only the duration stays empty.
        if (whole->firstTimed < 0)
            return true;
        begin = std::max(begin, whole->firstTimed);
        end = std::min(end, whole->lastTimed);
    }
    int first = 0, last = 0;
    // Clipping can leave nothing: a stretch from 0 to 3 on a track first timed at point 5 gives
    // begin 5 and end 3.
    if (begin <= end && timedPointsBetween(*track, begin, end, first, last)) {
        figures.duration = secondsBetween(track->getWayPoint(first), track->getWayPoint(last));
        figures.timedDistance = along(first, last);
    }
    return true;
}
