#include "InitialContent.h"

#include <filesystem>

namespace {

const char* const kTestTrack = "data/test-track.gpx";
const char* const kTestMap = "data/test-map.osm";

bool isMapFile(const std::string& path)
{
    const std::string ext = std::filesystem::u8path(path).extension().u8string();
    return ext == ".osm" || ext == ".xml";
}

} // namespace

InitialContent chooseInitialContent(const StartupOptions& options)
{
    InitialContent content;
    const std::vector<std::string>& files = options.files;
    if (options.testmode) {
        content.track = kTestTrack;
        content.map = kTestMap;
    } else if (!files.empty() && isMapFile(files[0])) {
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
    }
    return content;
}
