// Builds small tracks for tests: each point as latitude, longitude, elevation,
// seconds and (optionally) the time text. A point given without an elevation
// has none (as a GPX point without "ele"); seconds 0 mean no time.
#pragma once

#include "Track.h"
#include "WayPoint.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace testsupport {

struct PointSpec
{
    PointSpec(double latitude, double longitude, std::optional<double> elevation = std::nullopt, int64_t seconds = 0,
              std::string timeText = std::string())
        : lat(latitude), lon(longitude), ele(elevation), second(seconds), time(std::move(timeText))
    {
    }
    double lat;
    double lon;
    std::optional<double> ele;
    int64_t second;
    std::string time;
};

// A new point, owned by the caller until a track takes it.
inline WayPoint* makePoint(const PointSpec& wanted)
{
    auto* p = new WayPoint();
    p->setLatitude(wanted.lat);
    p->setLongitude(wanted.lon);
    if (wanted.ele)
        p->setElevation(*wanted.ele);
    p->setSecond(wanted.second);
    p->setTime(wanted.time);
    return p;
}

inline std::unique_ptr<Track> makeTrack(std::initializer_list<PointSpec> points, const std::string& name = "")
{
    auto track = std::make_unique<Track>();
    track->setTrackName(name);
    for (const PointSpec& wanted : points)
        track->addWayPoint(makePoint(wanted));
    return track;
}

} // namespace testsupport
