// The names' images: kept by text and label scale and drawn again for any
// other text or scale, dropped once a few pictures have not used them, and
// the same letters on whole pixels as the name pass draws into the cache.
#include "MapLabelSprites.h"
#include "MapLabels.h"
#include "cairo_pixels.h"
#include "map_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kW = 400, kH = 300;

// The name drawn afresh the way an image of it has to look.
bool looksDrawnAfresh(const MapLabelImages::Image& image, const std::string& text, double labelScale)
{
    const int width = cairo_image_surface_get_width(image.surface);
    const int height = cairo_image_surface_get_height(image.surface);
    cairo_surface_t* fresh = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(fresh);
    setMapLabelFont(cr, labelScale);
    drawMapLabel(cr, text.c_str(), -image.left, -image.top, labelScale);
    cairo_destroy(cr);
    cairo_surface_flush(fresh);
    cairo_surface_flush(image.surface);
    const int stride = cairo_image_surface_get_stride(fresh);
    bool same = stride == cairo_image_surface_get_stride(image.surface) &&
                std::memcmp(cairo_image_surface_get_data(fresh), cairo_image_surface_get_data(image.surface),
                            size_t(stride) * height) == 0;
    cairo_surface_destroy(fresh);
    return same;
}

// A line way whose middle point (index 1 of 3) is the anchor (x, y).
OsmWay namedLine(double x, double y, const std::string& name)
{
    return mapWay(OsmFeature::Motorway, {{y - 30, x - 30}, {y, x}, {y + 30, x + 30}}, name);
}

} // namespace

TEST(MapLabelImages, KeptForTheSameTextAndScaleDrawnAgainForAnyOther)
{
    struct Case
    {
        const char* text;
        double zoom;
        bool kept; // the image of ("Vaduz", zoom 1) serves
    } const cases[] = {
        {"Vaduz", 1.0, true},
        {"Vaduz", 1.25, false}, // a larger font
        {"Vaduz", 0.8, false},
        {"Vadu", 1.0, false},
        {"Schaan", 1.0, false},
        {"Vaduz ", 1.0, false},
    };
    for (const Case& c : cases) {
        MapLabelImages images;
        const MapLabelImages::Image first = images.image("Vaduz", mapLabelScale(1.0));
        ASSERT_NE(first.surface, nullptr);
        const MapLabelImages::Image second = images.image(c.text, mapLabelScale(c.zoom));
        ASSERT_NE(second.surface, nullptr) << c.text << " " << c.zoom;
        EXPECT_EQ(second.surface == first.surface, c.kept) << c.text << " " << c.zoom;
        EXPECT_TRUE(looksDrawnAfresh(second, c.text, mapLabelScale(c.zoom))) << c.text << " " << c.zoom;
    }
    // Zooms whose scale is clamped alike share the images.
    MapLabelImages images;
    EXPECT_EQ(images.image("Vaduz", mapLabelScale(10)).surface, images.image("Vaduz", mapLabelScale(20)).surface);
}

TEST(MapLabelImages, DroppedOncePicturesStopUsingThem)
{
    MapLabelImages images;
    cairo_surface_t* held = cairo_surface_reference(images.image("Vaduz", 1.0).surface);
    images.endPicture();
    for (std::size_t picture = 1; picture < MapLabelImages::kKeptPictures; ++picture) {
        images.image("Schaan", 1.0);
        images.endPicture();
        EXPECT_EQ(images.size(), 2u) << picture;
    }
    // Still kept: using it keeps it another kKeptPictures.
    EXPECT_EQ(images.image("Vaduz", 1.0).surface, held);
    images.endPicture();
    for (std::size_t picture = 0; picture < MapLabelImages::kKeptPictures; ++picture) {
        images.image("Schaan", 1.0);
        images.endPicture();
    }
    EXPECT_EQ(images.size(), 1u);
    EXPECT_NE(images.image("Vaduz", 1.0).surface, held);
    cairo_surface_destroy(held);
}

// Names at fractional anchors: the sprites of two views share their images,
// and painted where they were placed they give the name pass's pixels.
TEST(MapLabelSprites, SpritesPaintWhatTheNamePassDraws)
{
    const std::vector<OsmWay> ways = {namedLine(120.3, 80.55, "Vaduz"), namedLine(260.7, 200.25, "Triesen")};
    MapLabelImages images;
    const std::vector<MapLabelSprite> first = makeMapLabelSprites(ways, identityView(kW, kH, 1.0), images);
    MapView shifted = identityView(kW, kH, 1.0);
    shifted.project = [](double latitude, double longitude, double& x, double& y) {
        x = longitude + 17.4;
        y = latitude - 3.35;
    };
    const std::vector<MapLabelSprite> second = makeMapLabelSprites(ways, shifted, images);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(first[i].surface(), second[i].surface()) << i;

    for (const MapView& view : {identityView(kW, kH, 1.0), shifted}) {
        TestCanvas drawn(kW, kH), painted(kW, kH);
        drawn.fill({1, 1, 1});
        painted.fill({1, 1, 1});
        drawMapLabels(drawn.cr(), ways, view);
        for (const MapLabelSprite& sprite : makeMapLabelSprites(ways, view, images))
            sprite.paintPlaced(painted.cr(), 0, 0);
        int largest = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const Rgb p = drawn.at(x, y), q = painted.at(x, y);
                largest = std::max({largest, int(std::lround(std::fabs(p.r - q.r) * 255)),
                                    int(std::lround(std::fabs(p.g - q.g) * 255)),
                                    int(std::lround(std::fabs(p.b - q.b) * 255))});
            }
        EXPECT_LE(largest, 2);
        EXPECT_TRUE(drawn.anyOtherThan({1, 1, 1}, 100, 70, 140, 90));
    }
}

// The kept ink extents of a name are those of the label font at its scale.
TEST(MapLabelImages, KeptExtentsAreTheFontsAtEachScale)
{
    MapLabelImages images;
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    for (int pass = 0; pass < 2; ++pass)
        for (const char* text : {"Vaduz", "Triesenberg", "W"})
            for (const double scale : {0.9, 1.2}) {
                setMapLabelFont(cr, scale);
                cairo_text_extents_t fresh;
                cairo_text_extents(cr, text, &fresh);
                const cairo_text_extents_t& kept = images.ink(text, scale);
                EXPECT_EQ(kept.width, fresh.width) << text << " " << scale;
                EXPECT_EQ(kept.x_bearing, fresh.x_bearing) << text << " " << scale;
                EXPECT_EQ(kept.y_bearing, fresh.y_bearing) << text << " " << scale;
                EXPECT_EQ(kept.height, fresh.height) << text << " " << scale;
            }
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
}
