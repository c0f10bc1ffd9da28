// A Gpx document written out as text, every field of every track and point
// with numbers in exact (hexadecimal) form, so that two readings can be
// compared with one string comparison and a difference shows where it lies.
#pragma once

#include "Gpx.h"
#include "Track.h"
#include "WayPoint.h"

#include <cstdio>
#include <string>

inline std::string GpxModelText(const Gpx* gpx)
{
    if (!gpx)
        return "(null)\n";
    std::string text;
    char line[256];
    const auto quoted = [](const std::string& value) {
        std::string out = "\"";
        for (unsigned char c : value)
        {
            if (c < 0x20 || c == '"' || c == '\\' || c >= 0x7f)
            {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\x%02x", c);
                out += escape;
            }
            else
                out += static_cast<char>(c);
        }
        return out + "\"";
    };
    text += "creator " + quoted(gpx->getCreator()) + " version " + quoted(gpx->getVersion()) + "\n";
    std::snprintf(line, sizeof line, "bounds %a %a %a %a\n", gpx->getMinLatitude(), gpx->getMinLongitude(),
                  gpx->getMaxLatitude(), gpx->getMaxLongitude());
    text += line;
    for (int t = 0; t < gpx->getTrackCount(); ++t)
    {
        const Track* track = gpx->getTrack(t);
        std::snprintf(line, sizeof line, "track %d number %ld name ", t, track->getTrackNumber());
        text += line + quoted(track->getTrackName()) + "\n";
        for (int p = 0; p < track->getWayPointCount(); ++p)
        {
            const WayPoint* point = track->getWayPoint(p);
            std::snprintf(line, sizeof line, "  point %d %a %a %a%s %lld ", p, point->getLatitude(),
                          point->getLongitude(), point->getElevation(), point->hasElevation() ? "" : " (no ele)",
                          static_cast<long long>(point->getSecond()));
            text += line + quoted(point->getTime()) + " " + quoted(point->getName()) + " " +
                    quoted(point->getComment()) + " " + quoted(point->getDescription()) + "\n";
        }
    }
    return text;
}
