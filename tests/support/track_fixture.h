// Tracks built in memory for the projection and drawing tests.
#pragma once

#include "Track.h"
#include "WayPoint.h"

#include <memory>

// Turns coordinate triples into a Track: makeTrack allocates one WayPoint per triple through
// makePoint and adds them in list order, and an elevation left out is set to 0 rather than
// skipped.
inline WayPoint* makePoint(double latitude, double longitude, double elevation = 0.0)
{
    WayPoint* p = new WayPoint();
    p->setLatitude(latitude);
    p->setLongitude(longitude);
    p->setElevation(elevation);
    return p;
}

struct LatLonEle {
    double lat, lon, ele;
};

inline std::unique_ptr<Track> makeTrack(std::initializer_list<LatLonEle> points)
{
    auto track = std::make_unique<Track>();
    for (const LatLonEle& p : points)
        track->addWayPoint(makePoint(p.lat, p.lon, p.ele));
    return track;
}
