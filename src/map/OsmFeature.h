// The map feature classes of OpenStreetMap ways and everything decided by the
// class alone: kept or dropped, line or area, drawing order, the zoom from
// which geometry and names show, label priority, colours, widths and dashes.
#pragma once

#include <string>
#include <unordered_map>

enum class OsmFeature
{
    None = 0,
    Motorway,
    PrimaryRoad,
    SecondaryRoad,
    LocalRoad,
    ServiceRoad,
    Path,
    Railway,
    Waterway,
    WaterArea,
    Boundary,
    Forest,
    Grass,
    ResidentialArea,
    IndustrialArea,
    Parking,
    Building
};

inline constexpr int kOsmFeatureCount = 17;

using OsmTags = std::unordered_map<std::string, std::string>;

// The value for key, or "" when absent (absent and empty are the same).
std::string osmTag(const OsmTags& tags, const std::string& key);
bool osmTagIs(const OsmTags& tags, const std::string& key, const std::string& value);
OsmFeature classifyOsmWay(const OsmTags& tags);

// The enumerator's name ("Motorway"), for tables and tools.
const char* osmFeatureName(OsmFeature feature);
bool isOsmAreaFeature(OsmFeature feature);
int osmRenderOrder(OsmFeature feature);
double minimumOsmGeometryZoom(OsmFeature feature);
double minimumOsmLabelZoom(OsmFeature feature);
// Lower is placed first; -1 for classes whose names are never drawn.
int osmLabelPriority(OsmFeature feature);
// clamp(zoom^0.18, 0.72, 1.65): map lines thicken slowly with the zoom.
double osmStrokeScale(double zoom);

struct OsmRgba
{
    double r, g, b, a;
};

struct OsmLineStyle
{
    OsmRgba colour;  // alpha unused: it depends on the tunnel flag
    double baseWidth;
    bool alwaysDashed;
};

OsmLineStyle osmLineStyle(OsmFeature feature);
OsmRgba osmAreaFill(OsmFeature feature);

struct OsmOutlineStyle
{
    OsmRgba colour;
    double baseWidth;
    bool dashed;
};

OsmOutlineStyle osmAreaOutline(OsmFeature feature, bool boundary);

inline constexpr double kOsmDashOn = 5.0;
inline constexpr double kOsmDashOff = 4.0;
inline constexpr double kOsmTunnelAlpha = 0.48;
inline constexpr double kOsmLineAlpha = 0.82;
inline constexpr OsmRgba kOsmBridgeCasing{0.30, 0.30, 0.30, 0.72};
