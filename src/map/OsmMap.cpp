/*
 * Folds the points of all ways into one enclosing box.
 */
#include "OsmMap.h"

#include <algorithm>

bool osmWaysBox(const std::vector<OsmWay>& ways, OsmBox& box)
{
    bool found = false;
    for (const OsmWay& way : ways)
        for (const OsmPoint& p : way.points) {
            // The first point seeds all four edges; whatever the caller's box held would otherwise
            // widen the result.
            if (!found)
                box = OsmBox{p.latitude, p.longitude, p.latitude, p.longitude};
            found = true;
            box.south = std::min(box.south, p.latitude);
            box.north = std::max(box.north, p.latitude);
            box.west = std::min(box.west, p.longitude);
            box.east = std::max(box.east, p.longitude);
        }
    return found;
}
