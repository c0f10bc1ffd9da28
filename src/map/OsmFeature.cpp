/*
 * Sorts an OpenStreetMap way into one feature class by its tags and answers style questions about
 * that class. classifyOsmWay() tests the tags in a fixed order, and the first match decides. The
 * plain per-class values sit in kFeatures and are read through row(), while colours, widths and
 * dashes come from the functions at the end. Nothing here keeps state, so the functions can be
 * called in any order.
 */
#include "OsmFeature.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// A new class needs its row at the enumerator's position; a row missing at the end would be filled
// with zeros and a null name.
struct FeatureRow
{
    const char* name;
    bool area;
    // Area classes use 0 to 3 and line classes 4 to 6, which keeps the two groups apart when
    // sorted.
    int renderOrder;
    double geometryZoom;
    // Each row with labelPriority -1 has 50 here.
    double labelZoom;
    int labelPriority;
};

// Indexed by the enumerator's value.
const FeatureRow kFeatures[kOsmFeatureCount] = {
    {"None", false, 6, 50, 50, 7},
    {"Motorway", false, 6, 0.05, 0.2, 0},
    {"PrimaryRoad", false, 6, 0.05, 0.2, 1},
    {"SecondaryRoad", false, 6, 0.2, 0.45, 3},
    {"LocalRoad", false, 6, 0.35, 1.25, 6},
    {"ServiceRoad", false, 6, 0.75, 50, -1},
    {"Path", false, 6, 0.5, 50, -1},
    {"Railway", false, 5, 0.2, 0.75, 4},
    {"Waterway", false, 4, 0.2, 0.45, 2},
    {"WaterArea", true, 1, 0.05, 0.45, 2},
    {"Boundary", false, 4, 0.2, 50, -1},
    {"Forest", true, 0, 0.05, 0.75, 5},
    {"Grass", true, 0, 0.35, 1.25, 5},
    {"ResidentialArea", true, 0, 0.05, 0.75, 5},
    {"IndustrialArea", true, 0, 0.05, 0.75, 5},
    {"Parking", true, 2, 0.75, 1.25, 5},
    {"Building", true, 3, 1.25, 50, -1},
};

// A value outside the table gets the row of None, so a class added without raising
// kOsmFeatureCount would behave as None.
const FeatureRow& row(OsmFeature feature)
{
    const int i = static_cast<int>(feature);
    return kFeatures[i >= 0 && i < kOsmFeatureCount ? i : 0];
}

// Compares whole values and minds the case: a list such as "grass;meadow" matches neither word.
bool isOneOf(const std::string& value, std::initializer_list<const char*> options)
{
    for (const char* option : options)
        if (value == option)
            return true;
    return false;
}

} // namespace

std::string osmTag(const OsmTags& tags, const std::string& key)
{
    const auto it = tags.find(key);
    return it == tags.end() ? std::string() : it->second;
}

bool osmTagIs(const OsmTags& tags, const std::string& key, const std::string& value)
{
    return osmTag(tags, key) == value;
}

// The order settles ways with several tags: building=yes with landuse=retail is a Building, and
// waterway=river with natural=water is a Waterway.
OsmFeature classifyOsmWay(const OsmTags& tags)
{
    const std::string highway = osmTag(tags, "highway");
    const std::string landuse = osmTag(tags, "landuse");
    const std::string natural = osmTag(tags, "natural");
    if (isOneOf(highway, {"motorway", "motorway_link", "trunk", "trunk_link"}))
        return OsmFeature::Motorway;
    if (isOneOf(highway, {"primary", "primary_link"}))
        return OsmFeature::PrimaryRoad;
    if (isOneOf(highway, {"secondary", "secondary_link", "tertiary", "tertiary_link"}))
        return OsmFeature::SecondaryRoad;
    if (isOneOf(highway, {"residential", "living_street", "unclassified"}))
        return OsmFeature::LocalRoad;
    if (highway == "service")
        return OsmFeature::ServiceRoad;
    // Any other highway value, such as footway or track, ends here, so the tests below never see a
    // way with a highway value.
    if (!highway.empty())
        return OsmFeature::Path;
    if (!osmTag(tags, "railway").empty())
        return OsmFeature::Railway;
    if (!osmTag(tags, "waterway").empty())
        return OsmFeature::Waterway;
    if (isOneOf(natural, {"water", "bay"}) || isOneOf(landuse, {"reservoir", "basin"}))
        return OsmFeature::WaterArea;
    if (!osmTag(tags, "building").empty())
        return OsmFeature::Building;
    if (osmTagIs(tags, "amenity", "parking"))
        return OsmFeature::Parking;
    if (isOneOf(landuse, {"forest", "orchard", "vineyard"}) || natural == "wood")
        return OsmFeature::Forest;
    if (isOneOf(landuse, {"grass", "meadow"}) || natural == "grassland" ||
        isOneOf(osmTag(tags, "leisure"), {"park", "garden", "recreation_ground"}))
        return OsmFeature::Grass;
    if (landuse == "residential")
        return OsmFeature::ResidentialArea;
    if (isOneOf(landuse, {"industrial", "commercial", "retail", "construction"}))
        return OsmFeature::IndustrialArea;
    // Tested last, so a forest or park that is also a boundary keeps its area class.
    if (!osmTag(tags, "boundary").empty())
        return OsmFeature::Boundary;
    return OsmFeature::None;
}

const char* osmFeatureName(OsmFeature feature)
{
    return row(feature).name;
}

bool isOsmAreaFeature(OsmFeature feature)
{
    return row(feature).area;
}

int osmRenderOrder(OsmFeature feature)
{
    return row(feature).renderOrder;
}

double minimumOsmGeometryZoom(OsmFeature feature)
{
    const double zoom = row(feature).geometryZoom;
    return zoom > 16 ? 50 : zoom;
}

double minimumOsmLabelZoom(OsmFeature feature)
{
    return row(feature).labelZoom;
}

int osmLabelPriority(OsmFeature feature)
{
    return row(feature).labelPriority;
}

double osmStrokeScale(double zoom)
{
    // The bounds take hold at zooms of about 0.16 and 16.2; between them zoom 1 gives 1 and zoom 2
    // about 1.13.
    return std::clamp(std::pow(zoom, 0.18), 0.72, 1.65);
}

OsmLineStyle osmLineStyle(OsmFeature feature)
{
    // The cases cover the line classes; None and the area classes share the default grey.
    switch (feature) {
    case OsmFeature::Motorway: return {{0.88, 0.43, 0.18, 1}, 4.2, false};
    case OsmFeature::PrimaryRoad: return {{0.91, 0.62, 0.30, 1}, 3.5, false};
    case OsmFeature::SecondaryRoad: return {{0.88, 0.76, 0.40, 1}, 3.0, false};
    case OsmFeature::LocalRoad: return {{0.62, 0.61, 0.58, 1}, 2.2, false};
    case OsmFeature::ServiceRoad: return {{0.58, 0.57, 0.54, 1}, 1.5, false};
    case OsmFeature::Path: return {{0.54, 0.42, 0.27, 1}, 1.2, true};
    case OsmFeature::Railway: return {{0.35, 0.36, 0.38, 1}, 2.0, true};
    case OsmFeature::Waterway: return {{0.20, 0.55, 0.78, 1}, 1.6, false};
    case OsmFeature::Boundary: return {{0.55, 0.43, 0.65, 1}, 1.2, true};
    default: return {{0.48, 0.49, 0.51, 1}, 1.4, false};
    }
}

OsmRgba osmAreaFill(OsmFeature feature)
{
    // There is one case for each class marked as area in kFeatures; the others get a fully
    // transparent colour.
    switch (feature) {
    case OsmFeature::WaterArea: return {0.48, 0.74, 0.89, 0.82};
    case OsmFeature::Forest: return {0.53, 0.73, 0.48, 0.48};
    case OsmFeature::Grass: return {0.73, 0.84, 0.55, 0.45};
    case OsmFeature::ResidentialArea: return {0.82, 0.80, 0.76, 0.40};
    case OsmFeature::IndustrialArea: return {0.72, 0.67, 0.64, 0.42};
    case OsmFeature::Parking: return {0.70, 0.72, 0.74, 0.48};
    case OsmFeature::Building: return {0.66, 0.58, 0.50, 0.52};
    default: return {0, 0, 0, 0};
    }
}

OsmOutlineStyle osmAreaOutline(OsmFeature feature, bool boundary)
{
    // Colour and width rank differently: water keeps its blue even as a boundary, but the
    // boundary's width wins. A WaterArea with boundary set is thus blue, 1.2 wide and dashed.
    OsmOutlineStyle style{{0.38, 0.40, 0.40, 0.42}, 0.8, boundary};
    if (feature == OsmFeature::WaterArea)
        style.colour = {0.18, 0.52, 0.74, 0.86};
    else if (boundary)
        style.colour = {0.55, 0.43, 0.65, 0.72};
    if (boundary)
        style.baseWidth = 1.2;
    else if (feature == OsmFeature::WaterArea)
        style.baseWidth = 1.1;
    return style;
}
