/*
 * Builds one Overpass query string from a union of way selectors, each limited to the same box
 * text.
 */
#include "OverpassQuery.h"

std::string overpassQuery(const MapArea& area)
{
    const std::string box = mapAreaText(area);
    // The closing `(._;>;)` adds the nodes the selected ways refer to; without it the answer would
    // hold ways with no coordinates.
    return "[out:xml][timeout:60];(way[highway](" + box + ");way[railway](" + box + ");way[waterway](" + box +
           ");way[natural~\"^(water|bay|wood)$\"](" + box +
           ");way[landuse~\"^(reservoir|basin|forest|orchard|vineyard|grass|meadow|residential|industrial|"
           "commercial|retail|construction)$\"](" +
           box + ");way[leisure~\"^(park|garden|recreation_ground)$\"](" + box + "););(._;>;);out body;";
}
