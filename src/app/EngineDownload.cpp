// Index:
//   download   downloadMap: the map of a track without a twin, from the Overpass server
//   waiting    the window while the transfer runs: status, answering, cancel
//   report     reportMapDownloadError: status line and error box
#include "RovantaEngine.h"

#include "Locale.h"
#include "MapDownload.h"
#include "OsmMapReader.h"
#include "Track.h"
#include "ViewProjection.h"

#include <filesystem>
#include <iostream>
#include <optional>

namespace fs = std::filesystem;

namespace {

const char* const kStatusSeparator = "  |  ";

// A text of paragraphs as one status line, each run of line breaks a separator.
std::string oneLine(const std::string& text)
{
    std::string line;
    bool broken = false;
    for (const char c : text) {
        if (c == '\n') {
            broken = true;
            continue;
        }
        if (broken && !line.empty())
            line += kStatusSeparator;
        broken = false;
        line += c;
    }
    return line;
}

} // namespace

// [SECTION] download

const DownloadSettings& RovantaEngine::downloadSettings(std::string& refusal)
{
    // Read once: a refused endpoint is named the first time, then the
    // download stays off.
    refusal.clear();
    if (!mDownloadSettings) {
        mDownloadSettings = std::make_shared<const DownloadSettings>(downloadSettingsFromEnvironment(refusal));
        if (!refusal.empty())
            std::cerr << refusal << '\n';
    }
    return *mDownloadSettings;
}

bool RovantaEngine::downloadMap(const std::string& destination, OsmMapData& downloaded)
{
    if (mTestmode)
        return false;
    // With the download off no server is asked, so nothing about the track
    // is worth an error box.
    std::string refusal;
    const DownloadSettings& settings = downloadSettings(refusal);
    if (settings.endpoint.empty()) {
        setStatus(statusText() + kStatusSeparator + (refusal.empty() ? _("map download off") : refusal));
        return false;
    }
    Track* track = currentTrack();
    if (!track || track->getWayPointCount() == 0) {
        reportMapDownloadError(_("The selected track contains no waypoints."));
        return false;
    }
    const GeoBox box = trackBox(*track);
    const std::string downloading = _("Downloading OSM map for ") + fs::u8path(mPath).filename().u8string();
    DownloadObserver observer;
    observer.started = [&] {
        setStatus(downloading);
        presentMainWindow();
    };
    std::optional<SDL_Event> close;
    observer.progress = [&](std::uint64_t bytes) {
        setStatus(downloading + kStatusSeparator + std::to_string(bytes / 1024) + " kB");
        return waitDuringDownload(close);
    };
    OsmMapData checked;
    observer.checkMap = [&](const std::string& path, std::string& error) {
        return readOsmMapFile(path, checked, error, mapReadOptions());
    };
    const MapDownloadResult result =
        downloadMapFile({box.minLat, box.maxLat, box.minLon, box.maxLon}, destination, settings, observer);
    switch (result.outcome) {
    case MapDownloadResult::Outcome::Saved: downloaded = std::move(checked); return true;
    case MapDownloadResult::Outcome::Cancelled:
        setStatus(_("Map download cancelled"));
        // The loop acts on a close that came during the transfer as usual.
        if (close)
            injectEvent(*close);
        break;
    case MapDownloadResult::Outcome::Failed: reportMapDownloadError(result.reason); break;
    }
    return false;
}

// [SECTION] waiting

bool RovantaEngine::waitDuringDownload(std::optional<SDL_Event>& close)
{
    // Polling answers the window manager; Escape or a close cancels, and
    // every other input is dropped, as under a modal dialog.
    bool cancel = false;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        const bool closing =
            ev.type == SDL_QUIT || (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_CLOSE);
        if (closing && !close)
            close = ev;
        cancel = cancel || closing || (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_ESCAPE);
    }
    if (!cancel)
        presentMainWindow();
    return !cancel;
}

// [SECTION] report

void RovantaEngine::reportMapDownloadError(const std::string& reason)
{
    const std::string message = _("Could not create the OSM map.\n\n") + reason;
    // The status line shows one line: the box's paragraphs become its pieces.
    setStatus(oneLine(message));
    presentMainWindow();
    // On X11 SDL shows the box from a forked process. A map drawn on the side
    // meanwhile could leave the allocator locked in that copy (the sanitizers'
    // allocator is not guarded against it) and the box would never come up.
    while (mMap.rendering())
        SDL_Delay(1);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, _("OSM map unavailable"), message.c_str(), nullptr) != 0)
        std::cerr << _("Could not show OSM error message: ") << SDL_GetError() << '\n';
}
