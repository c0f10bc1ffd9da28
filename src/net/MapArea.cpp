/*
 * Widens a box of points by a margin, measures it and writes it as text for a query.
 */
#include "MapArea.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace {

constexpr double kPaddingShare = 0.05;
constexpr double kMinPaddingDegrees = 0.0005;

double padding(double low, double high)
{
    // A span of 0.1 degrees gets 0.005 on each side; below 0.01 degrees the minimum wins, so even
    // a single point becomes a box 0.001 degrees wide.
    return std::max(kMinPaddingDegrees, (high - low) * kPaddingShare);
}

} // namespace

MapArea paddedMapArea(const MapArea& points)
{
    const double latPadding = padding(points.minLat, points.maxLat);
    const double lonPadding = padding(points.minLon, points.maxLon);
    MapArea area;
    // Each side is clamped on its own: a box at the edge loses margin there and does not wrap
    // round the 180th meridian.
    area.minLat = std::max(-90.0, points.minLat - latPadding);
    area.maxLat = std::min(90.0, points.maxLat + latPadding);
    area.minLon = std::max(-180.0, points.minLon - lonPadding);
    area.maxLon = std::min(180.0, points.maxLon + lonPadding);
    return area;
}

double mapAreaSquareDegrees(const MapArea& area)
{
    return (area.maxLat - area.minLat) * (area.maxLon - area.minLon);
}

std::string mapAreaText(const MapArea& area)
{
    // The stream's own classic locale, not the C library's: a German user
    // locale must not turn the decimal point into a comma.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.setf(std::ios::fixed);
    text.precision(7);
    text << area.minLat << ',' << area.minLon << ',' << area.maxLat << ',' << area.maxLon;
    return text.str();
}
