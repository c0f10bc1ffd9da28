/*
 * Builds the file names under which a map is looked for, as plain path text: nothing here checks
 * that a file exists.
 */
#include "MapFiles.h"

#include <filesystem>

std::string mapTwinOf(const std::string& trackPath)
{
    return std::filesystem::u8path(trackPath).replace_extension(".osm").u8string();
}

std::vector<std::string> defaultMapCandidates(const std::string& executableDir)
{
    std::vector<std::string> candidates;
    if (!executableDir.empty()) {
        // No separator is added, so the directory must end in one: "/opt/" gives
        // "/opt/data/data.osm".
        candidates.push_back(executableDir + "data/data.osm");
        candidates.push_back(executableDir + "data.osm");
    }
    for (const char* relative : {"data.osm", "data/data.osm", "../../data.osm", "map.osm", "../../map.osm"})
        candidates.push_back(relative);
    if (!executableDir.empty())
        candidates.push_back(executableDir + "../../data.osm");
    return candidates;
}
