// The Overpass query for the map of an area: the ways the map reader keeps
// (roads, railways, waterways, water, wood, land use, parks), then their
// nodes, as XML with the nodes first.
#pragma once

#include "MapArea.h"

#include <string>

std::string overpassQuery(const MapArea& area);
