// lineTrackGpx: a GPX document of one track whose points run evenly along a
// straight line, each with a height, for tests that open a file.
#pragma once

#include <cstdio>
#include <string>

namespace testsupport {

inline std::string lineTrackGpx(const std::string& name, int points, double lat0, double lon0, double lat1, double lon1)
{
    std::string gpx =
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\"><trk><name>" + name + "</name><trkseg>\n";
    for (int i = 0; i < points; ++i) {
        const double along = points > 1 ? double(i) / (points - 1) : 0.0;
        char point[160];
        std::snprintf(point, sizeof point, "<trkpt lat=\"%.6f\" lon=\"%.6f\"><ele>%d</ele></trkpt>\n",
                      lat0 + (lat1 - lat0) * along, lon0 + (lon1 - lon0) * along, 450 + i);
        gpx += point;
    }
    return gpx + "</trkseg></trk></gpx>\n";
}

} // namespace testsupport
