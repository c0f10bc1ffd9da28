/*
 * Turns track data into text: rows for the information tree and single status lines. buildInfoRows
 * and cursorStatusText take their figures from a TrackFigureCache when one is passed and compute
 * them from the track otherwise, so both routes feed the same formatting. Marker and cursor
 * indices count from 0 inside and are shown counting from 1. Names pass through cvOneLineText,
 * except the file name in the cursor's line, which is written as given.
 */
#include "InfoRows.h"

#include "Gpx.h"
#include "Track.h"
#include "TrackFigureCache.h"
#include "TrackFigures.h"
#include "TrackMotion.h"
#include "WayPoint.h"

#include "cvUtf8.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <locale>
#include <sstream>

namespace {

const char* const kSeparator = "  |  ";

// An unset marker reads as any other missing figure.
std::string markText(int mark)
{
    // Marker 0 reads as "1"; a negative marker is unset.
    return mark >= 0 ? std::to_string(mark + 1) : std::string(kNoFigure);
}

} // namespace

std::vector<InfoRow> buildInfoRows(const Gpx& gpx, const Track& track, int markA, int markB, TranslateText tr,
                                   const TrackFigureCache* cache)
{
    std::vector<InfoRow> rows;
    // Translates the parameter only; the value must arrive ready to show.
    const auto add = [&](int parent, int id, const char* parameter, std::string value) {
        rows.push_back(InfoRow{parent, id, tr(parameter), std::move(value)});
    };
    // Takes up two ids, the given one and the next: 203 also uses 204, and 303 also uses 304.
    const auto addMoving = [&](int parent, int id, const MotionFigures& m) {
        add(parent, id, "Moving time", formatDurationFigure(m.movingSeconds));
        add(parent, id + 1, "Moving average", formatFigure(m.movingAverage(), 1, " km/h"));
    };
    // Each group's root row comes before the rows that name its id as their parent, and the order
    // of these calls is the order of the rows.
    add(0, 1, "Track info", "");
    add(1, 10, "Name", track.getTrackName().empty() ? tr("Unnamed") : cvOneLineText(track.getTrackName()));
    add(1, 11, "Number", std::to_string(track.getTrackNumber()));
    add(1, 12, "Creator", cvOneLineText(gpx.getCreator()));
    add(1, 13, "GPX version", cvOneLineText(gpx.getVersion()));

    add(0, 2, "Track analyses", "");
    const int n = track.getWayPointCount();
    TrackMotion ownMotion;
    // With a cache this object stays unused, and the walk over the points is saved.
    if (!cache)
        ownMotion.compute(&track);
    // A reference to either source, so the rows below need not know which one it is; the cache has
    // to outlive this call.
    const TrackMotion& motion = cache ? cache->motion() : ownMotion;
    TrackFigures f;
    MotionFigures m;
    // When this is false, the whole group keeps only its root row.
    if (cache ? cache->whole(f) : computeTrackFigures(&track, f)) {
        StartStopText times{kNoFigure, kNoFigure};
        // Without a timed point both indices are unusable, so both times keep the missing-figure
        // text.
        if (f.firstTimed >= 0)
            times = formatStartStop(track.getWayPoint(f.firstTimed)->getTime(),
                                    track.getWayPoint(f.lastTimed)->getTime());
        add(2, 20, "Start time", times.start);
        add(2, 21, "Stop time", times.stop);
        add(2, 22, "Min. height", formatFigure(f.minElevation, 0, " m"));
        add(2, 23, "Max. height", formatFigure(f.maxElevation, 0, " m"));
        // Ascent, descent and moving figures come from the motion analysis, not from TrackFigures;
        // m is filled again for the A-B stretch further down.
        motion.whole(m);
        add(2, 201, "Ascent", formatFigure(m.ascent, 0, " m"));
        add(2, 202, "Descent", formatFigure(m.descent, 0, " m"));
        add(2, 24, "Min. speed", formatFigure(f.minSpeed, 1, " km/h"));
        add(2, 25, "Max. speed", formatFigure(f.maxSpeed, 1, " km/h"));
        add(2, 26, "Duration", formatDurationFigure(f.duration));
        // Distances are held in metres: 12345 shows as 12.35 km or 12.34 km, depending on how
        // formatDecimal rounds the half.
        add(2, 27, "Distance", formatDecimal(f.distance / 1000.0, 2, " km"));
        add(2, 28, "Average", formatFigure(f.averageSpeed(), 1, " km/h"));
        addMoving(2, 203, m);
        add(2, 29, "Waypoints", std::to_string(n));
    }

    add(0, 3, "A-B analyses", "");
    add(3, 30, "Waypoint A", markText(markA));
    add(3, 31, "Waypoint B", markText(markB));
    StretchFigures ab;
    // The marker rows above stay even when no stretch can be computed; only the figures are left
    // out.
    if (cache ? cache->stretch(markA, markB, ab) : computeStretchFigures(&track, markA, markB, ab)) {
        add(3, 32, "Duration", formatDurationFigure(ab.duration));
        add(3, 33, "Distance", formatDecimal(ab.distance / 1000.0, 2, " km"));
        add(3, 34, "Average", formatFigure(ab.averageSpeed(), 1, " km/h"));
        add(3, 35, "Waypoints", std::to_string(ab.pointCount()));
        add(3, 36, "Direct", formatDecimal(ab.directDistance / 1000.0, 2, " km"));
        motion.stretch(markA, markB, m);
        add(3, 301, "Ascent", formatFigure(m.ascent, 0, " m"));
        add(3, 302, "Descent", formatFigure(m.descent, 0, " m"));
        addMoving(3, 303, m);
    }
    return rows;
}

std::string cursorStatusText(const CursorStatus& s, TranslateText tr, const TrackFigureCache* cache)
{
    // Tested before the free cursor, so that one needs a cursor of 0 or more as well.
    if (!s.track || s.cursor < 0)
        return std::string();
    std::ostringstream out;
    // The classic locale keeps a point as the decimal sign, whatever language the user has set.
    out.imbue(std::locale::classic());
    out << s.fileName << kSeparator;
    if (s.freeCursor) {
        out << tr("free cursor") << kSeparator << std::fixed << std::setprecision(6) << s.freeLatitude << ", "
            << s.freeLongitude;
        return out.str();
    }
    const int n = s.track->getWayPointCount();
    // An index left over from a longer track gives an empty line instead of reading past the last
    // point; a track without points ends here too.
    if (s.cursor >= n)
        return std::string();
    out << tr("point") << ' ' << s.cursor + 1 << '/' << n;
    const WayPoint* point = s.track->getWayPoint(s.cursor);
    // The stream still has its default format here, six significant digits: 612.3 stays 612.3, and
    // 1234.567 becomes 1234.57.
    if (point->hasElevation())
        out << kSeparator << point->getElevation() << " m";
    // One marker is enough to show both; the other then reads as missing.
    if (s.markA >= 0 || s.markB >= 0)
        out << kSeparator << "A: " << markText(s.markA) << "  B: " << markText(s.markB);
    StretchFigures ab;
    if (cache ? cache->stretch(s.markA, s.markB, ab) : computeStretchFigures(s.track, s.markA, s.markB, ab)) {
        out << kSeparator << "A-B: " << std::lround(ab.distance) << " m";
        // The duration is optional; a missing or zero one is left out rather than shown as 0 s.
        if (ab.duration.value_or(0) > 0)
            out << ", " << *ab.duration << " s";
    }
    return out.str();
}

std::string wayPointStatusText(const WayPoint& point)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << cvOneLineText(point.getName()) << kSeparator << std::fixed << std::setprecision(6) << point.getLatitude() << ", "
        << point.getLongitude();
    // The fixed notation set for the coordinates still holds, so precision 0 rounds to whole
    // metres.
    if (point.hasElevation())
        out << kSeparator << std::setprecision(0) << point.getElevation() << " m";
    return out.str();
}
