// The loaded map: classified OpenStreetMap ways with their node positions
// stored inline, so drawing never looks a node up.
#pragma once

#include "OsmFeature.h"

#include <cstdint>
#include <string>
#include <vector>

struct OsmPoint
{
    double latitude = 0.0;
    double longitude = 0.0;
};

struct OsmWay
{
    std::vector<OsmPoint> points;  // reference order; nodes missing from the file left out
    std::string name;              // "name:de", else "name"
    OsmFeature feature = OsmFeature::None;
    bool area = false;  // at least 3 references, the first equal to the last
    bool boundary = false;
    bool bridge = false;
    bool tunnel = false;
    int layer = 0;  // clamped to -10..10
};

// A latitude/longitude box, edges included.
struct OsmBox
{
    double south = 0.0, west = 0.0, north = 0.0, east = 0.0;

    bool contains(const OsmPoint& p) const
    {
        return p.latitude >= south && p.latitude <= north && p.longitude >= west && p.longitude <= east;
    }
    bool contains(const OsmBox& b) const
    {
        return b.south >= south && b.north <= north && b.west >= west && b.east <= east;
    }
};

// The box of every node of the ways; false (and `box` untouched) without a node.
bool osmWaysBox(const std::vector<OsmWay>& ways, OsmBox& box);

// The last extensions of the map files the reader takes: OSM XML, and
// ".osm.pbf", ".osm.gz", ".osm.bz2" (the reader tells them by content).
inline const char* const kOsmMapExtensions[] = {".osm", ".xml", ".pbf", ".gz", ".bz2"};

// Map files larger than this are cut to the area around the selected track.
inline constexpr uint64_t kOsmCutAbove = 64ull << 20;
