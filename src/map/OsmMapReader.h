// The OSM XML reader: a line scanner, not an XML parser. Each line is tested
// for one node, way start, node reference, tag or way end; everything else is
// ignored. Only ways that classify as a map feature are kept.
#pragma once

#include "OsmMap.h"

#include <cstddef>
#include <string>
#include <vector>

struct OsmMapData
{
    std::vector<OsmWay> ways;
    size_t nodeCount = 0;  // node ids stored while reading
};

// Reads the file at `path`. On failure `error` is the status text ("Could not
// open OSM map: ..." or "Invalid OSM map: ...") and `out` is left untouched.
bool readOsmMapFile(const std::string& path, OsmMapData& out, std::string& error);

// The value of attribute `name` in `line`, decoded, or "" when it is absent.
// The name must stand at an attribute boundary (after a blank or tab), with
// optional blanks around '=' and a quote after them.
std::string xmlAttribute(const std::string& line, const char* name);
// Strict decimal conversion of the whole text; throws std::invalid_argument
// ("Invalid XML number: " and the text) otherwise, also for nan and inf.
double xmlNumber(const std::string& text);
// Character and entity references decoded to UTF-8, bad UTF-8 replaced by U+FFFD.
std::string xmlDecodeText(const std::string& raw);
