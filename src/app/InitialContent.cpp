/*
 * Turns the command line into the choice of what is shown first, and into a list of the files that
 * choice may lead to. The list is built by making the same choice again, so the two follow one set
 * of rules. No track or map is opened here; the disk is consulted just to walk the data folder.
 */
#include "InitialContent.h"

#include "MapFiles.h"
#include "OsmMap.h"

#include <algorithm>
#include <iterator>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const char* const kTestTrack = "data/test-track.gpx";
const char* const kTestMap = "data/test-map.osm";

} // namespace

bool isMapFile(const std::string& path)
{
    // Just the last extension counts: "area.osm.bz2" is compared as ".bz2".
    const std::string ext = fs::u8path(path).extension().u8string();
    return std::find(std::begin(kOsmMapExtensions), std::end(kOsmMapExtensions), ext) != std::end(kOsmMapExtensions);
}

InitialContent chooseInitialContent(const StartupOptions& options)
{
    InitialContent content;
    const std::vector<std::string>& files = options.files;
    if (options.testmode) {
        content.track = kTestTrack;
        content.map = kTestMap;
    } else if (!files.empty() && isMapFile(files[0])) {
        // With a map first, a second argument is not looked at, and both defaultMap and trackMap
        // stay false.
        content.sample = true;
        content.map = files[0];
    } else {
        if (files.empty()) {
            content.sample = true;
            content.defaultMap = true;
        } else {
            content.track = files[0];
        }
        if (files.size() > 1)
            content.map = files[1];
        // A map named beside the track is the one shown: the track's area
        // is sent to no server for another.
        content.trackMap = !content.track.empty() && content.map.empty();
    }
    return content;
}

std::vector<std::string> filesReadAtStart(const StartupOptions& options, const std::string& dataRoot,
                                          const std::string& executableDir)
{
    const fs::path root = fs::u8path(dataRoot);
    std::vector<std::string> files = options.files;
    // Joining an absolute path to root yields that path unchanged, so arguments that are already
    // absolute pass through. A track named on the command line is therefore listed twice.
    const auto add = [&](const std::string& path) { files.push_back((root / fs::u8path(path)).u8string()); };
    const InitialContent content = chooseInitialContent(options);
    // The sample leaves content.track empty, and joining an empty path would list the root folder
    // itself.
    if (!content.sample) {
        add(content.track);
        add(mapTwinOf(content.track));
    }
    if (!content.map.empty())
        add(content.map);
    if (content.defaultMap)
        for (const std::string& candidate : defaultMapCandidates(executableDir))
            add(candidate);
    std::error_code error;
    // A missing data folder sets error at once and the loop body does not run; an error later ends
    // the walk and keeps what was found.
    for (fs::recursive_directory_iterator it(root / "data", error), end; !error && it != end; it.increment(error)) {
        // A separate code, so that one entry whose type cannot be read is skipped without ending
        // the walk.
        std::error_code kind;
        if (it->is_regular_file(kind))
            files.push_back(it->path().u8string());
    }
    return files;
}
