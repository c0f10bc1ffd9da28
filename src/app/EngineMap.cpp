// Index:
//   load      loadMap, loadInitialMap: a file into the map layer, texts of the map label and status
//   beside    the ".osm" twin of an opened track, else its download
//   default   loadDefaultMap: the first map of the fixed candidate list
//   legend    toggleLegend
#include "RovantaEngine.h"

#include "DeploymentRuntime.h"
#include "Locale.h"
#include "MapFiles.h"
#include "OsmMapReader.h"

#include "GuiLabel.h"

#include <exception>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool isRegularFile(const std::string& path)
{
    std::error_code error;  // a file that cannot be examined is not there
    return fs::is_regular_file(fs::u8path(path), error);
}

} // namespace

// [SECTION] load

void RovantaEngine::loadInitialMap(const std::string& path)
{
    loadMap(path);
}

void RovantaEngine::loadMap(const std::string& path)
{
    OsmMapData data;
    std::string error;
    if (!readOsmMapFile(path, data, error)) {
        // The map shown so far stays.
        setStatus(error);
        return;
    }
    adoptMap(std::move(data), path);
}

void RovantaEngine::adoptMap(OsmMapData data, const std::string& path)
{
    mMap.show(std::move(data.ways), path);
    const std::string counted =
        fs::u8path(path).filename().u8string() + "  |  " + std::to_string(mMap.ways().size()) + " ";
    if (mMapInfo) {
        mMapInfo->setValueText(counted + _("map ways"));
        mMapInfo->invalidate();
    }
    setStatus(counted + _("map ways loaded"));
    requestFrame();
}

// [SECTION] beside

void RovantaEngine::loadMapBeside(const std::string& trackPath)
{
    const std::string twin = mapTwinOf(trackPath);
    if (isRegularFile(twin)) {
        loadMap(twin);
        return;
    }
    if (downloadMap(twin)) {
        // Checked with the map reader before it was kept: no second reading.
        adoptMap(std::move(mDownloadedMap), twin);
        mDownloadedMap = OsmMapData();
        return;
    }
    mMap.clear();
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
    mMap.showLegend(!mMap.legendShown());
    setStatus(mMap.legendShown() ? _("Map legend shown") : _("Map legend hidden"));
    requestFrame();
}
