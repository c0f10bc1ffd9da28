// What the viewer shows first, decided from the command line alone.
#pragma once

#include "StartupOptions.h"

#include <string>
#include <vector>

struct InitialContent
{
    bool sample = false;     // the built-in sample instead of a track file
    std::string track;       // track file when not the sample
    std::string map;         // map file to show, empty for none
    bool defaultMap = false; // search the default map list instead
    bool trackMap = false;   // the track's own map: its ".osm" twin, else a download
};

// Test mode: the test track and map. A first file ending exactly in one of
// the map extensions (".osm", ".xml", ".pbf", ".gz", ".bz2"): the sample over
// that map. Otherwise the first file as track (the
// sample and the default map without one) and the second file as map; a
// track alone brings its own map.
InitialContent chooseInitialContent(const StartupOptions& options);

// A map file by its name: its extension is one of kOsmMapExtensions. The
// start-up and a file dropped on the window tell maps from tracks by it.
bool isMapFile(const std::string& path);

// Every file the viewer may read at start with these options (their files
// already absolute): the arguments, the initial content with the ".osm" twin
// of its track, the default map candidates and every file under the data
// root's "data" folder. Paths relative to the data root are joined to it.
std::vector<std::string> filesReadAtStart(const StartupOptions& options, const std::string& dataRoot,
                                          const std::string& executableDir);
