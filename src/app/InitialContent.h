// What the viewer shows first, decided from the command line alone.
#pragma once

#include "StartupOptions.h"

#include <string>

struct InitialContent
{
    bool sample = false;     // the built-in sample instead of a track file
    std::string track;       // track file when not the sample
    std::string map;         // map file to show, empty for none
    bool defaultMap = false; // search the default map list instead
};

// Test mode: the test track and map. A first file ending exactly in ".osm" or
// ".xml": the sample over that map. Otherwise the first file as track (the
// sample and the default map without one) and the second file as map.
InitialContent chooseInitialContent(const StartupOptions& options);
