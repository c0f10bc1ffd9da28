/*
 * Tests how the box around a track is padded, measured and written as text for the map query.
 * Padding adds 5 % of the span on each side, at least 0.0005 degrees, and stops at the poles and
 * the date line. The size limit is compared with the padded box, and the text has to keep full
 * stops as decimal marks even when the C locale uses commas.
 */
#include "MapArea.h"
#include "OverpassQuery.h"

#include "german_locale.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <ostream>

#include <clocale>
#include <cstdio>

namespace {

struct PaddingCase
{
    const char* name;
    MapArea points;
    MapArea padded;
};

void PrintTo(const PaddingCase& c, std::ostream* os)
{
    *os << c.name;
}

// The values are in the order minLat, maxLat, minLon, maxLon.
const PaddingCase kPaddingCases[] = {
    // One position: the least margin on every side, 0.001 x 0.001 degrees.
    {"one position", {47.14, 47.14, 9.52, 9.52}, {47.1395, 47.1405, 9.5195, 9.5205}},
    // 5 % of a span of 0.1 is 0.005 on each side.
    {"five percent of each span", {47.0, 47.1, 9.0, 9.2}, {46.995, 47.105, 8.99, 9.21}},
    {"date line clamped east", {10.0, 10.001, 179.9999, 180.0}, {9.9995, 10.0015, 179.9994, 180.0}},
    {"date line clamped west", {-10.001, -10.0, -180.0, -179.9999}, {-10.0015, -9.9995, -180.0, -179.9994}},
    {"north pole clamped", {89.9999, 90.0, 0.0, 0.001}, {89.9994, 90.0, -0.0005, 0.0015}},
};

class PaddingTable : public ::testing::TestWithParam<PaddingCase>
{
};

TEST_P(PaddingTable, PadsAndClamps)
{
    const PaddingCase& c = GetParam();
    const MapArea area = paddedMapArea(c.points);
    EXPECT_NEAR(area.minLat, c.padded.minLat, 1e-9);
    EXPECT_NEAR(area.maxLat, c.padded.maxLat, 1e-9);
    EXPECT_NEAR(area.minLon, c.padded.minLon, 1e-9);
    EXPECT_NEAR(area.maxLon, c.padded.maxLon, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(MapArea, PaddingTable, ::testing::ValuesIn(kPaddingCases), [](const auto& info) {
    std::string name = info.param.name;
    // googletest wants letters, digits and underscores in test names, so "one position" becomes
    // "one_position". Names differing only in replaced characters would collide. The cast is
    // needed because isalnum is undefined for negative char values.
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

TEST(MapArea, OnePositionCoversOneMillionthOfASquareDegree)
{
    EXPECT_NEAR(mapAreaSquareDegrees(paddedMapArea({47.14, 47.14, 9.52, 9.52})), 0.000001, 1e-12);
}

TEST(MapArea, ThirteenHundredthsSquaredExceedsTheLimitOnlyAfterPadding)
{
    // The bare track covers 0.13 x 0.13 = 0.0169. Padding makes each span 0.13 x 1.1 = 0.143,
    // which gives 0.020449 and passes the limit. With 0.12 the padded span is 0.132 and the area
    // 0.017424, still below it.
    const MapArea track{47.0, 47.13, 9.0, 9.13};
    EXPECT_LT(mapAreaSquareDegrees(track), kMaxMapAreaSquareDegrees);
    const MapArea padded = paddedMapArea(track);
    EXPECT_NEAR(padded.maxLat - padded.minLat, 0.143, 1e-9);
    EXPECT_NEAR(mapAreaSquareDegrees(padded), 0.020449, 1e-9);
    EXPECT_GT(mapAreaSquareDegrees(padded), kMaxMapAreaSquareDegrees);
    EXPECT_LT(mapAreaSquareDegrees(paddedMapArea({47.0, 47.12, 9.0, 9.12})), kMaxMapAreaSquareDegrees);
}

TEST(MapArea, TextIsSouthWestNorthEastWithSevenDecimals)
{
    // The text interleaves the fields: minLat, minLon, maxLat, maxLon. Passing the struct's own
    // order through would swap west and north.
    EXPECT_EQ(mapAreaText({47.1234567, 47.2345678, 8.1234567, 8.2345678}), "47.1234567,8.1234567,47.2345678,8.2345678");
    EXPECT_EQ(mapAreaText({-90.0, 90.0, -180.0, 180.0}), "-90.0000000,-180.0000000,90.0000000,180.0000000");
}

// The C library's locale German, as the viewer adopts a German user's.
class GermanLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::makeGermanLocale(mDir)) << "localedef could not build de_DE.UTF-8";
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    }
    void TearDown() override
    {
        // The locale holds for the whole process; left German, it would change number formatting
        // in the tests that follow.
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
    }

    testsupport::TempDir mDir;
};

TEST_F(GermanLocale, AreaTextKeepsFullStops)
{
    char localized[16];
    std::snprintf(localized, sizeof localized, "%.1f", 1.5);
    ASSERT_STREQ(localized, "1,5"); // the German locale is really in force
    EXPECT_EQ(mapAreaText({47.1234567, 47.2345678, 8.1234567, 8.2345678}), "47.1234567,8.1234567,47.2345678,8.2345678");
    EXPECT_NE(overpassQuery({47.1, 47.2, 8.1, 8.2}).find("(47.1000000,8.1000000,47.2000000,8.2000000)"),
              std::string::npos);
}

} // namespace
