// One map download, start to end: the padded area, the Overpass request by
// HTTP POST through libcurl, the answer written to "<destination>.part" and
// watched as it arrives, the checks, and the rename to the destination. The
// caller's observer hears when the transfer starts and how far it got (and may
// cancel it), and checks the finished file with the map reader.
#pragma once

#include "DownloadSettings.h"
#include "MapArea.h"

#include <cstdint>
#include <functional>
#include <string>

// Identifies the program to the Overpass server.
extern const char* const kDownloadUserAgent;

struct DownloadObserver
{
    // The partial file exists and the request is about to go out.
    std::function<void()> started;
    // Answer bytes received so far, at most about ten times a second; false
    // cancels the transfer.
    std::function<bool(std::uint64_t bytes)> progress;
    // Whether the finished answer at `path` reads as a map; `error` says why not.
    std::function<bool(const std::string& path, std::string& error)> checkMap;
};

struct MapDownloadResult
{
    enum class Outcome
    {
        Saved,
        Failed,
        Cancelled
    };
    Outcome outcome = Outcome::Failed;
    std::string reason; // why it failed, translated; empty otherwise
};

// `points` is the box of the track's points. Leaves the destination alone
// unless the outcome is Saved, and never leaves the partial file behind.
MapDownloadResult downloadMapFile(const MapArea& points, const std::string& destination,
                                  const DownloadSettings& settings, const DownloadObserver& observer);
