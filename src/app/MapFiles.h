// Where the viewer looks for maps on its own: the ".osm" twin of a track and
// the default map list of a start without files.
#pragma once

#include <string>
#include <vector>

// The track's path with its extension replaced by ".osm".
std::string mapTwinOf(const std::string& trackPath);

// The default map candidates in the order they are tried: the entries with the
// executable directory only when it is known (not empty), the others relative
// to the working directory (the data root once the viewer runs).
std::vector<std::string> defaultMapCandidates(const std::string& executableDir);
