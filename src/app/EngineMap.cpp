// Index:
//   load      loadMap, loadInitialMap: a file into the map layer, texts of the map label and status;
//             updateMapInfo
//   follow    followTrackWithMap: a map cut around one track read again for another
//   beside    the ".osm" twin of an opened track, else its download
//   default   loadDefaultMap: the first map of the fixed candidate list
//   legend    toggleLegend: the user's choice, honoured while the map is at the track
#include "RovantaEngine.h"

#include "DeploymentRuntime.h"
#include "Locale.h"
#include "MapFiles.h"
#include "OpenedPath.h"
#include "OsmMapReader.h"
#include "Track.h"
#include "ViewProjection.h"

#include "GuiLabel.h"
#include "GuiTextFit.h"
#include "GuiTextMeasure.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool isRegularFile(const std::string& path)
{
    std::error_code error; // a file that cannot be examined is not there
    return fs::is_regular_file(fs::u8path(path), error);
}

std::optional<OsmBox> boxOf(const Track* track)
{
    if (!track || track->getWayPointCount() == 0)
        return std::nullopt;
    const GeoBox box = trackBox(*track);
    return OsmBox{box.minLat, box.minLon, box.maxLat, box.maxLon};
}

// What the map texts add for a map cut to the area around the track.
std::string areaNote(const std::optional<OsmBox>& area)
{
    return area ? std::string("  |  ") + _("area around the track") : std::string();
}

} // namespace

// [SECTION] load

void RovantaEngine::loadInitialMap(const std::string& path)
{
    loadMap(path);
}

OsmReadOptions RovantaEngine::mapReadOptions() const
{
    OsmReadOptions options;
    options.track = boxOf(currentTrack());
    options.cutAbove = mMapCutAbove;
    return options;
}

void RovantaEngine::loadMap(const std::string& path)
{
    // Whatever is refused, the map shown so far stays.
    if (const std::string refusal = folderRefusal(path); !refusal.empty()) {
        setStatus(refusal);
        return;
    }
    OsmMapData data;
    std::string error;
    if (!readOsmMapFile(path, data, error, mapReadOptions())) {
        setStatus(error);
        return;
    }
    adoptMap(std::move(data), path);
}

void RovantaEngine::adoptMap(OsmMapData data, const std::string& path)
{
    mMap.show(std::move(data.ways), path);
    mMapArea = data.cut ? std::optional<OsmBox>(data.area) : std::nullopt;
    updateMapInfo();
    setStatus(fs::u8path(path).filename().u8string() + "  |  " +
              countText(static_cast<long>(mMap.ways().size()), "%d map way loaded", "%d map ways loaded") +
              areaNote(mMapArea));
    requestFrame();
}

bool RovantaEngine::mapMissesTrack() const
{
    Track* track = currentTrack();
    GeoBox extent;
    return !mShowingSample && track && track->getWayPointCount() > 0 && mMap.extent(extent) &&
           !overlaps(extent, projectionBox(track));
}

void RovantaEngine::updateMapInfo()
{
    // A legend beside no map of the track would describe nothing shown.
    const bool missesTrack = mapMissesTrack();
    mMap.showLegend(mLegendWanted && !missesTrack);
    if (!mMapInfo || mMap.path().empty())
        return;
    // A map away from the user's track would show nothing under it, silently.
    const std::string facts =
        missesTrack ? std::string("  |  ") + _("not at the track")
                    : "  |  " + countText(static_cast<long>(mMap.ways().size()), "%d map way", "%d map ways") +
                          areaNote(mMapArea);
    // A long file name gives way, down to a recognisable head, so the facts
    // after it stay in view.
    const int leastNameWidth = 90;
    const std::string name = fs::u8path(mMap.path()).filename().u8string();
    const GuiTextMeasure measure = GuiFontMeasure(mMapInfo->mFont);
    int factsWidth = 0;
    const bool measured = mMapInfo->mFont && measure(facts, factsWidth);
    const int nameRoom = std::max(leastNameWidth, mMapInfo->mW - factsWidth);
    mMapInfo->setValueText((measured ? GuiElideTextEnd(name, nameRoom, measure) : name) + facts);
    mMapInfo->invalidate();
}

// [SECTION] follow

void RovantaEngine::followTrackWithMap()
{
    const std::optional<OsmBox> track = boxOf(currentTrack());
    if (!mMapArea || !track || mMapArea->contains(*track))
        return;
    // Reading a region again takes a while: say so first.
    setStatus(_("Reading ") + mMap.path());
    presentMainWindow();
    loadMap(mMap.path());
}

// [SECTION] beside

void RovantaEngine::loadMapBeside(const std::string& trackPath)
{
    const std::string twin = mapTwinOf(trackPath);
    if (isRegularFile(twin)) {
        loadMap(twin);
        return;
    }
    OsmMapData downloaded;
    if (downloadMap(twin, downloaded)) {
        // Read by the check before it was kept: no second reading.
        adoptMap(std::move(downloaded), twin);
        return;
    }
    mMap.clear();
    mMapArea.reset();
    if (mMapInfo) {
        mMapInfo->setValueText(_("No OSM map loaded"));
        mMapInfo->invalidate();
    }
    requestFrame();
}

// [SECTION] default

void RovantaEngine::loadDefaultMap()
{
    std::string exe;
    try {
        exe = executableDirectory();
    } catch (const std::exception&) {
        // Only the entries relative to the working directory remain.
    }
    for (const std::string& candidate : defaultMapCandidates(exe))
        if (isRegularFile(candidate)) {
            loadMap(candidate);
            return;
        }
}

// [SECTION] legend

void RovantaEngine::toggleLegend()
{
    mLegendWanted = !mLegendWanted;
    updateMapInfo();
    if (mMap.legendShown())
        setStatus(_("Map legend shown"));
    else if (mLegendWanted)
        setStatus(_("Map legend hidden while the map is not at the track"));
    else
        setStatus(_("Map legend hidden"));
    requestFrame();
}
