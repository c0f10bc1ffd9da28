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

} // namespace

double pointDistance(const WayPoint* a, const WayPoint* b)
{
    const double phi1 = radians(a->getLatitude());
    const double phi2 = radians(b->getLatitude());
    const double dPhi = phi2 - phi1;
    const double dLambda = radians(b->getLongitude() - a->getLongitude());
    const double sPhi = std::sin(dPhi / 2.0);
    const double sLambda = std::sin(dLambda / 2.0);
    const double h = std::clamp(sPhi * sPhi + std::cos(phi1) * std::cos(phi2) * sLambda * sLambda, 0.0, 1.0);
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
    out.imbue(std::locale::classic());
    out << std::fixed << std::setprecision(precision) << value << unit;
    return out.str();
}

double averageKmh(double metres, int64_t seconds)
{
    return seconds > 0 ? metres * 3.6 / static_cast<double>(seconds) : 0.0;
}

double TrackFigures::averageSpeed() const
{
    return averageKmh(distance, duration);
}

double StretchFigures::averageSpeed() const
{
    return averageKmh(distance, duration);
}

bool computeTrackFigures(const Track* track, TrackFigures& figures, std::vector<double>* fromStart)
{
    figures = TrackFigures{};
    const int n = track ? track->getWayPointCount() : 0;
    if (fromStart)
        fromStart->assign(n > 0 ? n : 0, 0.0);
    if (n <= 0)
        return false;
    const WayPoint* first = track->getWayPoint(0);
    figures.minElevation = figures.maxElevation = first->getElevation();
    bool haveSpeed = false;
    const WayPoint* previous = first;
    for (int i = 1; i < n; ++i) {
        const WayPoint* p = track->getWayPoint(i);
        figures.minElevation = std::min(figures.minElevation, p->getElevation());
        figures.maxElevation = std::max(figures.maxElevation, p->getElevation());
        const double step = pointDistance(previous, p);
        figures.distance += step;
        if (fromStart)
            (*fromStart)[i] = figures.distance;
        const int64_t seconds = p->getSecond() - previous->getSecond();
        if (seconds > 0) {
            const double v = step * 3.6 / static_cast<double>(seconds);
            figures.minSpeed = haveSpeed ? std::min(figures.minSpeed, v) : v;
            figures.maxSpeed = haveSpeed ? std::max(figures.maxSpeed, v) : v;
            haveSpeed = true;
        }
        previous = p;
    }
    figures.duration = std::llabs(track->getWayPoint(n - 1)->getSecond() - first->getSecond());
    return true;
}

bool computeStretchFigures(const Track* track, int markA, int markB, StretchFigures& figures)
{
    figures = StretchFigures{};
    const int n = track ? track->getWayPointCount() : 0;
    if (markA < 0 || markB < 0 || markA >= n || markB >= n)
        return false;
    figures.begin = std::min(markA, markB);
    figures.end = std::max(markA, markB);
    const WayPoint* b = track->getWayPoint(figures.begin);
    const WayPoint* e = track->getWayPoint(figures.end);
    figures.distance = trackDistance(track, figures.begin, figures.end);
    figures.directDistance = pointDistance(b, e);
    figures.duration = std::llabs(e->getSecond() - b->getSecond());
    return true;
}
