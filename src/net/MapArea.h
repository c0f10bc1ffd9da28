// The area a map download asks for: the track's box with a margin, clamped to
// the globe, and the largest area a download may cover.
#pragma once

#include <string>

// Latitude and longitude range in degrees.
struct MapArea
{
    double minLat = 0.0;
    double maxLat = 0.0;
    double minLon = 0.0;
    double maxLon = 0.0;
};

// Padded area spans may not multiply to more than this (square degrees).
constexpr double kMaxMapAreaSquareDegrees = 0.02;

// The box of the track's points with 5 % of each span (at least 0.0005
// degrees) added on each side, clamped to +-90 and +-180.
MapArea paddedMapArea(const MapArea& points);

double mapAreaSquareDegrees(const MapArea& area);

// South, west, north, east with 7 decimals and full stops, joined by commas,
// whatever the process's locale.
std::string mapAreaText(const MapArea& area);
