// What a way's tags and node references make of it, the same for every map
// format: its class, name, flags and layer, and whether it is kept.
#pragma once

#include "OsmMap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Fills everything but the points; false when the way classifies as None
// and so is not kept.
bool describeOsmWay(const OsmTags& tags, const std::vector<int64_t>& refs, OsmWay& way);

// A way is kept with at least this many resolved points.
inline constexpr size_t kOsmMinimumWayPoints = 2;
