// The rows of the information tree and the cursor's status line, built from
// a document, a track and the markers. Texts that a user reads go through the
// given translation; numbers, units and separators do not.
#pragma once

#include <string>
#include <vector>

class Gpx;
class Track;
class TrackFigureCache;
class WayPoint;

using TranslateText = const char* (*)(const char* message);

struct InfoRow
{
    int parentId;  // 0 for a root row
    int id;
    std::string parameter;
    std::string value;
};

// The three groups "Track info", "Track analyses" and "A-B analyses" in
// order; the figures only for a track with points, the A-B figures only with
// both markers set. With `cache` (already used for this track) the figures come
// from it instead of a walk over the points.
std::vector<InfoRow> buildInfoRows(const Gpx& gpx, const Track& track, int markA, int markB, TranslateText tr,
                                   const TrackFigureCache* cache = nullptr);

struct CursorStatus
{
    std::string fileName;
    const Track* track = nullptr;
    int cursor = -1;
    int markA = -1;
    int markB = -1;
    bool freeCursor = false;
    double freeLatitude = 0.0;
    double freeLongitude = 0.0;
};

// "file  |  point 5/730  |  612.3 m  |  A: 3  B: -" and so on; empty
// without a track or a cursor. `cache` as for buildInfoRows.
std::string cursorStatusText(const CursorStatus& status, TranslateText tr, const TrackFigureCache* cache = nullptr);

// A way point clicked in the view: "Hut  |  47.100000, 8.100000  |  1210 m",
// the height only when it has one.
std::string wayPointStatusText(const WayPoint& point);
