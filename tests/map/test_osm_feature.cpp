// The feature classes: the classification table row by row (first match
// wins), the per-class properties and the stroke scale.
#include "OsmFeature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row of the classification table: the tags a way carries and the class expected for them. The
// tags come first so that a row can be written as a plain brace list, and the rows need no name
// because the loop builds one from the tags.
struct ClassCase
{
    OsmTags tags;
    OsmFeature expected;
};

} // namespace

TEST(OsmFeature, ClassificationTableFirstMatchWins)
{
    // Rows with two tags fix the precedence: footway with railway=rail expects Path, so highway is
    // decided before railway. An empty highway value does not take part, and the same rail then
    // gives Railway. Keys and values are matched by case: "Highway" gives None, while "Primary" is
    // a highway value without a row of its own and ends as Path. building=no still expects
    // Building, so the value is not read as a negation.
    const std::vector<ClassCase> cases = {
        {{{"highway", "motorway"}}, OsmFeature::Motorway},
        {{{"highway", "trunk_link"}}, OsmFeature::Motorway},
        {{{"highway", "primary_link"}}, OsmFeature::PrimaryRoad},
        {{{"highway", "tertiary"}}, OsmFeature::SecondaryRoad},
        {{{"highway", "living_street"}}, OsmFeature::LocalRoad},
        {{{"highway", "unclassified"}}, OsmFeature::LocalRoad},
        {{{"highway", "service"}}, OsmFeature::ServiceRoad},
        {{{"highway", "track"}}, OsmFeature::Path},
        {{{"highway", "footway"}, {"railway", "rail"}}, OsmFeature::Path},
        {{{"highway", ""}, {"railway", "rail"}}, OsmFeature::Railway},
        {{{"waterway", "stream"}}, OsmFeature::Waterway},
        {{{"natural", "water"}, {"building", "yes"}}, OsmFeature::WaterArea},
        {{{"landuse", "basin"}}, OsmFeature::WaterArea},
        {{{"natural", "bay"}}, OsmFeature::WaterArea},
        {{{"building", "no"}}, OsmFeature::Building},
        {{{"building", "yes"}, {"amenity", "parking"}}, OsmFeature::Building},
        {{{"landuse", "residential"}, {"amenity", "parking"}}, OsmFeature::Parking},
        {{{"landuse", "vineyard"}}, OsmFeature::Forest},
        {{{"natural", "wood"}, {"landuse", "meadow"}}, OsmFeature::Forest},
        {{{"landuse", "forest"}, {"boundary", "national_park"}}, OsmFeature::Forest},
        {{{"leisure", "recreation_ground"}}, OsmFeature::Grass},
        {{{"natural", "grassland"}}, OsmFeature::Grass},
        {{{"landuse", "residential"}}, OsmFeature::ResidentialArea},
        {{{"landuse", "retail"}}, OsmFeature::IndustrialArea},
        {{{"landuse", "construction"}, {"boundary", "administrative"}}, OsmFeature::IndustrialArea},
        {{{"boundary", "administrative"}}, OsmFeature::Boundary},
        {{{"amenity", "bench"}}, OsmFeature::None},
        {{{"Highway", "primary"}}, OsmFeature::None},
        {{{"highway", "Primary"}}, OsmFeature::Path},
        {{}, OsmFeature::None},
    };
    for (const ClassCase& c : cases) {
        // Joined tags such as "highway=footway railway=rail " name the failing row; the row
        // without tags leaves the message empty.
        std::string text;
        for (const auto& [k, v] : c.tags)
            text += k + "=" + v + " ";
        EXPECT_EQ(classifyOsmWay(c.tags), c.expected) << text;
    }
}

TEST(OsmFeature, TagLookupTreatsAbsentAndEmptyAlike)
{
    // One key is present with an empty value, one with text; "missing" is left out on purpose.
    const OsmTags tags{{"name", ""}, {"ref", "A 1"}};
    EXPECT_EQ(osmTag(tags, "name"), "");
    EXPECT_EQ(osmTag(tags, "missing"), "");
    // Since a missing tag reads as "", comparing it with "" holds. A caller cannot use this to
    // tell whether the key was present.
    EXPECT_TRUE(osmTagIs(tags, "missing", ""));
    EXPECT_TRUE(osmTagIs(tags, "ref", "A 1"));
    EXPECT_FALSE(osmTagIs(tags, "ref", "a 1"));
}

TEST(OsmFeature, PropertiesPerClass)
{
    EXPECT_TRUE(isOsmAreaFeature(OsmFeature::Building));
    EXPECT_TRUE(isOsmAreaFeature(OsmFeature::WaterArea));
    EXPECT_FALSE(isOsmAreaFeature(OsmFeature::Waterway));
    EXPECT_FALSE(isOsmAreaFeature(OsmFeature::Boundary));
    // The orders are compared as exact numbers, so putting a new layer between water at 1 and
    // railway at 5 may mean changing these lines too.
    EXPECT_EQ(osmRenderOrder(OsmFeature::Forest), 0);
    EXPECT_EQ(osmRenderOrder(OsmFeature::WaterArea), 1);
    EXPECT_EQ(osmRenderOrder(OsmFeature::Railway), 5);
    EXPECT_EQ(osmRenderOrder(OsmFeature::Motorway), 6);
    EXPECT_EQ(minimumOsmGeometryZoom(OsmFeature::Building), 1.25);
    // Building appears with both limits: 1.25 for its geometry but 50 for its label, the same 50
    // that None gets for geometry.
    EXPECT_EQ(minimumOsmGeometryZoom(OsmFeature::None), 50);
    EXPECT_EQ(minimumOsmLabelZoom(OsmFeature::Building), 50);
    EXPECT_EQ(minimumOsmLabelZoom(OsmFeature::LocalRoad), 1.25);
    EXPECT_EQ(osmLabelPriority(OsmFeature::Motorway), 0);
    EXPECT_EQ(osmLabelPriority(OsmFeature::Path), -1);
    // The string comparison looks at the characters; EXPECT_EQ on two C strings would compare
    // their addresses.
    EXPECT_STREQ(osmFeatureName(OsmFeature::IndustrialArea), "IndustrialArea");

    EXPECT_DOUBLE_EQ(osmStrokeScale(1), 1.0);
    // Inputs far out on both sides pin the ends of the scale: 0.01 gives 0.72 and 100 gives 1.65,
    // not values in proportion to the input.
    EXPECT_DOUBLE_EQ(osmStrokeScale(0.01), 0.72);
    EXPECT_DOUBLE_EQ(osmStrokeScale(100), 1.65);

    EXPECT_TRUE(osmLineStyle(OsmFeature::Railway).alwaysDashed);
    EXPECT_FALSE(osmLineStyle(OsmFeature::Motorway).alwaysDashed);
    EXPECT_EQ(osmLineStyle(OsmFeature::Building).baseWidth, 1.4) << "the fallback style";
    // With the second argument true the forest outline is dashed and 1.2 wide; the lake below
    // passes false and expects a solid line of 1.1.
    const OsmOutlineStyle park = osmAreaOutline(OsmFeature::Forest, true);
    EXPECT_TRUE(park.dashed);
    EXPECT_EQ(park.baseWidth, 1.2);
    EXPECT_DOUBLE_EQ(park.colour.r, 0.55);
    const OsmOutlineStyle lake = osmAreaOutline(OsmFeature::WaterArea, false);
    EXPECT_EQ(lake.baseWidth, 1.1);
    EXPECT_FALSE(lake.dashed);
    EXPECT_DOUBLE_EQ(osmAreaFill(OsmFeature::Parking).a, 0.48);
}
